/*
 * Builds small archives in memory with ZipWriter and reads them back through engine::ZipReader,
 * either intact or after cutting, flipping or patching bytes. Archives that cannot be opened give
 * a null reader, and entries that cannot be read give null data; the tests also look for the
 * matching log line. The last test reads entries piece by piece through a stream instead of in one
 * call.
 */
#include <engine/ZipReader.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ZipWriter.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The length comes from getSize, so zero bytes inside the data are kept.
std::string textOf(const engine::Data& data) {
    return {data.getBytes(), data.getBytes() + data.getSize()};
}

// A failed build is recorded as a test failure and yields an empty vector, so the caller can carry
// on.
std::vector<std::uint8_t> archive(ZipWriter::Method method, const std::vector<ZipEntry>& entries) {
    auto bytes = ZipWriter::build(entries, method);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<std::uint8_t>{});
}

std::unique_ptr<engine::ZipReader> open(const std::vector<std::uint8_t>& bytes) {
    return engine::ZipReader::open(bytes.data(), bytes.size());
}

// Overwrites the little-endian 32-bit field at offset within every record that starts with signature.
void patchField(std::vector<std::uint8_t>& bytes, std::uint32_t signature, std::size_t offset,
                std::uint32_t value) {
    // The bound keeps the patched field inside the buffer. Records may start at any byte, hence
    // memcpy instead of a cast pointer.
    for (std::size_t at = 0; at + offset + 4 <= bytes.size(); ++at) {
        std::uint32_t found = 0;
        std::memcpy(&found, bytes.data() + at, 4);
        if (found == signature)
            std::memcpy(bytes.data() + at + offset, &value, 4);
    }
}

class ZipReaderTest : public EngineFixture {
protected:
    // 5000 + 21 + 3000 = 8021 bytes in UTF-8: long runs that deflate well around multi-byte text.
    const std::string payload = std::string(5000, 'x') + "ひだまりラジオ" + std::string(3000, 'y');
};

TEST_F(ZipReaderTest, ReadsStoredAndDeflatedEntriesByName) {
    for (auto method : {ZipWriter::Method::Stored, ZipWriter::Method::Deflated}) {
        const auto bytes =
            archive(method, {{"second.json", bytesOf(payload)}, {"first.json", bytesOf("{}")}});
        auto reader = open(bytes);
        ASSERT_NE(reader, nullptr);
        // Central-directory order, not name order.
        EXPECT_EQ(reader->firstEntryName(), "second.json");
        EXPECT_EQ(textOf(reader->entryData("second.json")), payload);
        EXPECT_EQ(textOf(reader->entryData("first.json")), "{}");
        EXPECT_TRUE(reader->entryData("missing.json").isNull());
    }
}

TEST_F(ZipReaderTest, KeepsItsOwnCopyOfTheBytes) {
    auto bytes = archive(ZipWriter::Method::Deflated, {{"a", bytesOf(payload)}});
    auto reader = open(bytes);
    ASSERT_NE(reader, nullptr);
    // Same size, so the vector zeroes its existing buffer; a reader that had kept only the pointer
    // would now see zeros.
    bytes.assign(bytes.size(), 0);
    EXPECT_EQ(textOf(reader->entryData("a")), payload);
}

TEST_F(ZipReaderTest, RefusesWhatIsNotAReadableArchive) {
    const auto good = archive(ZipWriter::Method::Deflated, {{"a", bytesOf(payload)}});
    // A zip is located by the record at its very end, so losing even the last byte makes the whole
    // archive unreadable.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", bytesOf("<html>503 Service Unavailable</html>")},
        {"truncated to half", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"last byte missing", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
    };
    for (const auto& [name, bytes] : cases) {
        clearLog();
        EXPECT_EQ(open(bytes), nullptr) << name;
        EXPECT_TRUE(logged("zip: not a readable archive")) << name;
    }
}

TEST_F(ZipReaderTest, DamagedEntryDataGivesNothing) {
    auto bytes = archive(ZipWriter::Method::Stored, {{"a", bytesOf(payload)}});
    const std::size_t inPayload = bytes.size() / 2;  // well inside the stored data
    bytes[inPayload] ^= 0xff;
    // The headers are untouched, so the archive still opens and the damage appears only when the
    // entry is read.
    auto reader = open(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->entryData("a").isNull());
    EXPECT_TRUE(logged("is damaged"));
}

TEST_F(ZipReaderTest, EntriesOverTheLimitAreRefused) {
    const auto bytes = archive(ZipWriter::Method::Deflated, {{"a", bytesOf(payload)}});
    auto reader = open(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->entrySizeLimit(), 64u * 1024 * 1024);
    // The limit is inclusive: 8021 bytes pass at a limit of 8021 and are refused at 8020.
    reader->setEntrySizeLimit(payload.size());
    EXPECT_EQ(reader->entryData("a").getSize(), payload.size());
    reader->setEntrySizeLimit(payload.size() - 1);
    EXPECT_TRUE(reader->entryData("a").isNull());
    EXPECT_TRUE(logged("over the limit"));
}

TEST_F(ZipReaderTest, AnEntryDeclaredHugeIsRefusedBeforeInflating) {
    auto bytes = archive(ZipWriter::Method::Deflated, {{"a", bytesOf(payload)}});
    // 3221225472 fits an unsigned 32-bit field but not a signed one, so the log line below also
    // shows that the size is not read as negative.
    constexpr std::uint32_t kDeclared = 3u * 1024 * 1024 * 1024;
    // Both copies of the size are patched so that they agree, whichever one the reader consults.
    patchField(bytes, 0x04034b50, 22, kDeclared);  // local header: uncompressed size
    patchField(bytes, 0x02014b50, 24, kDeclared);  // central directory: uncompressed size
    auto reader = open(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->entryData("a").isNull());
    EXPECT_TRUE(logged("of 3221225472 bytes is over the limit"));
}

}  // namespace

TEST_F(ZipReaderTest, AnEntryReadInPiecesIsTheWholeEntryOrNothing) {
    for (auto method : {ZipWriter::Method::Stored, ZipWriter::Method::Deflated}) {
        auto bytes = archive(method, {{"a", bytesOf(payload)}});
        auto damaged = bytes;
        damaged[damaged.size() / 2] ^= 0xff;
        for (const auto* body : {&bytes, &damaged}) {
            clearLog();
            // The stream keeps the archive after its reader is gone.
            auto entry = open(*body)->openEntry("a");
            ASSERT_NE(entry, nullptr);
            bool readable = true;
            int pieces = 0;
            // Ends on completion or on the first failed read, so a damaged entry cannot keep the
            // loop running.
            while (readable && !entry->isComplete()) {
                readable = entry->read(1000);
                ++pieces;
            }
            if (body == &bytes) {
                EXPECT_TRUE(readable);
                // 8021 / 1000 rounds down to 8, the least number of reads that shows the entry did
                // not arrive at once.
                EXPECT_GE(pieces, static_cast<int>(payload.size() / 1000));
                EXPECT_EQ(textOf(entry->take()), payload);
            } else {
                EXPECT_FALSE(readable);
                // Pieces read before the failure do not make an entry: isComplete stays false, and
                // that tells a caller not to use them.
                EXPECT_FALSE(entry->isComplete());
                EXPECT_TRUE(logged("zip: entry \"a\" is damaged"));
            }
        }
    }
}
