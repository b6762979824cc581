/*
 * Turns named byte buffers into one zip archive held in memory. build() opens an archive over a
 * growing libzip source, queues the entries through addEntry(), lets zip_close() compress and
 * write them, then copies the result out with readAll(). A failure at any step releases the libzip
 * objects and yields nothing.
 */
#include "ZipWriter.h"

#include <engine/Log.h>
#include <zip.h>

#include <cstdio>

namespace {

// 2016-01-01 00:00:00 in MS-DOS form: a fixed stamp, independent of the build time and time zone.
constexpr zip_uint16_t kDosDate = ((2016 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kUnixFileMode = 0100644;

bool addEntry(zip_t* archive, const ZipEntry& entry, ZipWriter::Method method) {
    // The last argument, 0, leaves the buffer with the caller. libzip reads it only in
    // zip_close(), so the entries must live until then.
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // Once added, the source belongs to the archive; only a failed add leaves it to be freed here.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    const zip_int32_t compression = method == ZipWriter::Method::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    // zlib's default level: the best level costs far more time than it saves bytes on large packages.
    return zip_set_file_compression(archive, at, compression, 0) == 0 &&
           zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) == 0 &&
           zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) == 0;
}

std::optional<std::vector<std::uint8_t>> readAll(zip_source_t* source) {
    if (zip_source_open(source) != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    zip_int64_t read = 0;
    while ((read = zip_source_read(source, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + read);
    }
    zip_source_close(source);
    // The loop ends on 0 at the end of the data and on a negative count for an error, so a partial
    // read is not passed off as the archive.
    if (read < 0)
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ZipWriter::build(const std::vector<ZipEntry>& entries,
                                                          Method method) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = output ? zip_open_from_source(output, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        engine::logError("zip: cannot start an archive: %s", zip_error_strerror(&error));
        if (output)
            zip_source_free(output);
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_error_fini(&error);
    // The archive took over the source and would free it on closing. This extra reference is why
    // each exit below calls zip_source_free() itself.
    zip_source_keep(output);  // the archive bytes stay in it after zip_close

    for (const auto& entry : entries) {
        if (!addEntry(archive, entry, method)) {
            engine::logError("zip: cannot add \"%s\": %s", entry.name.c_str(), zip_strerror(archive));
            zip_discard(archive);
            zip_source_free(output);
            return std::nullopt;
        }
    }
    // A failed zip_close() leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        engine::logError("zip: cannot write the archive: %s", zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(output);
        return std::nullopt;
    }
    auto bytes = readAll(output);
    zip_source_free(output);
    if (!bytes)
        engine::logError("zip: cannot read back the written archive");
    return bytes;
}
