/*
 * Reads entries of a zip archive held in memory, through libzip. The bytes and the libzip handle
 * live in one shared object that the reader and its streams hold together, so a stream still works
 * after its reader is gone. An entry is unpacked, in one go or in steps, into a buffer sized from
 * what the archive declares, and it counts as complete once its length and CRC have been checked.
 */
#include "engine/ZipReader.h"

#include <zip.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

// The handle reads straight from bytes, so the two must live together. The destructor's body
// discards the handle before the members, and with them the bytes, are freed.
struct ZipReader::Archive {
    std::vector<std::uint8_t> bytes;
    zip_t* handle = nullptr;
    ~Archive() {
        if (handle)
            zip_discard(handle);
    }
};

ZipReader::ZipReader(std::shared_ptr<Archive> archive) : _archive(std::move(archive)) {}
ZipReader::~ZipReader() = default;

std::unique_ptr<ZipReader> ZipReader::open(const std::uint8_t* bytes, std::size_t size) {
    // libzip takes an empty buffer for an empty archive; an empty body is no archive at all.
    if (size == 0) {
        logError("zip: not a readable archive (0 bytes)");
        return nullptr;
    }
    auto archive = std::make_shared<Archive>();
    // Copied, so the caller may free its buffer once open returns.
    archive->bytes.assign(bytes, bytes + size);

    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to the Archive.
    zip_source_t* source = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &error);
    if (source) {
        archive->handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // An opened archive takes over the source; after a failure it is still ours to free.
        if (!archive->handle)
            zip_source_free(source);
    }
    if (!archive->handle) {
        // The message belongs to the error object, so it is logged before zip_error_fini.
        logError("zip: not a readable archive (%zu bytes): %s", size, zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    return std::unique_ptr<ZipReader>(new ZipReader(std::move(archive)));
}

std::string ZipReader::firstEntryName() const {
    if (zip_get_num_entries(_archive->handle, 0) < 1)
        return {};
    // The raw name is the bytes as stored; openEntry looks up with the same flag, so a name from
    // here can be passed back to it.
    const char* name = zip_get_name(_archive->handle, 0, ZIP_FL_ENC_RAW);
    return name ? name : "";
}

Data ZipReader::entryData(const std::string& name) const {
    const auto stream = openEntry(name);
    // Asking for the full size makes this one read run to the end, CRC check included, so a
    // damaged entry gives empty data and no partial bytes.
    if (!stream || !stream->read(stream->bytes.size()))
        return {};
    return stream->take();
}

std::unique_ptr<ZipReader::EntryStream> ZipReader::openEntry(const std::string& name) const {
    zip_t* handle = _archive->handle;
    const zip_int64_t index = zip_name_locate(handle, name.c_str(), ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    // The buffer is sized from the entry's size, so an entry that does not state one is refused
    // too.
    if (index < 0 || zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        logError("zip: no entry \"%s\"", name.c_str());
        return nullptr;
    }
    // Checked before the buffer is allocated, so an entry over the limit costs no memory. A size
    // equal to the limit passes.
    if (stat.size > _entrySizeLimit) {
        logError("zip: entry \"%s\" of %llu bytes is over the limit of %llu bytes", name.c_str(),
                 static_cast<unsigned long long>(stat.size),
                 static_cast<unsigned long long>(_entrySizeLimit));
        return nullptr;
    }
    zip_file_t* file = zip_fopen_index(handle, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        logError("zip: cannot open entry \"%s\": %s", name.c_str(), zip_strerror(handle));
        return nullptr;
    }
    return std::unique_ptr<EntryStream>(new EntryStream(_archive, name, file, stat.size));
}

ZipReader::EntryStream::EntryStream(std::shared_ptr<Archive> archive, std::string name, zip_file* file,
                                    std::size_t size)
    : archive(std::move(archive)), name(std::move(name)), file(file), bytes(size) {}

ZipReader::EntryStream::~EntryStream() {
    // Closed before the archive member is released, since that may be the last share and would
    // discard the handle the file depends on.
    if (file)
        zip_fclose(file);
}

// True means that nothing has failed so far, not that the entry is finished. With 100 bytes and
// steps of 40, calls end at 40, 80 and 100; the third runs the final check, and later calls repeat
// its result.
bool ZipReader::EntryStream::read(std::size_t most) {
    if (!file)
        return complete;
    const std::size_t end = filled + std::min(most, bytes.size() - filled);
    while (filled < end) {
        const zip_int64_t read = zip_fread(file, bytes.data() + filled, end - filled);
        if (read <= 0)
            break;
        filled += static_cast<std::size_t>(read);
    }
    if (filled < end || filled == bytes.size()) {
        // libzip checks the CRC when it reaches the end of the entry, so read once more to get there.
        std::uint8_t probe = 0;
        // A short entry fails without the probe. Otherwise 0 means a proper end, 1 means more data
        // than declared, and a negative result an error such as a wrong CRC.
        complete = filled == bytes.size() && zip_fread(file, &probe, 1) == 0;
        if (!complete)
            logError("zip: entry \"%s\" is damaged: %s", name.c_str(), zip_file_strerror(file));
        zip_fclose(file);
        // Null marks the stream as finished and keeps the destructor from closing the file twice.
        file = nullptr;
        return complete;
    }
    return true;
}

}  // namespace engine
