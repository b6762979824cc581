/*
 * Reads entries of a zip archive held in memory, through libzip. open copies the bytes and returns
 * a reader only if libzip accepts them; entryData then finds an entry by name, checks its size
 * against a limit and unpacks it whole. Failures in these two are logged and come back as a null
 * reader or empty data.
 */
#include "engine/ZipReader.h"

#include <zip.h>

#include <vector>

#include "engine/Log.h"

namespace engine {

struct ZipReader::Archive {
    std::vector<std::uint8_t> bytes;
    zip_t* handle = nullptr;
    // libzip reads straight from bytes, so the handle is discarded here, before the members are
    // destroyed.
    ~Archive() {
        if (handle)
            zip_discard(handle);
    }
};

ZipReader::ZipReader(std::unique_ptr<Archive> archive) : _archive(std::move(archive)) {}
ZipReader::~ZipReader() = default;

std::unique_ptr<ZipReader> ZipReader::open(const std::uint8_t* bytes, std::size_t size) {
    // libzip takes an empty buffer for an empty archive; an empty body is no archive at all.
    if (size == 0) {
        logError("zip: not a readable archive (0 bytes)");
        return nullptr;
    }
    auto archive = std::make_unique<Archive>();
    archive->bytes.assign(bytes, bytes + size);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &error);
    if (source) {
        archive->handle = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // libzip takes over the source only when the open succeeds; after a failure it must be
        // freed here.
        if (!archive->handle)
            zip_source_free(source);
    }
    if (!archive->handle) {
        // The message belongs to error, so it is logged before zip_error_fini.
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
    // The raw flag matches the lookup in entryData, so the name can be passed back there.
    const char* name = zip_get_name(_archive->handle, 0, ZIP_FL_ENC_RAW);
    return name ? name : "";
}

Data ZipReader::entryData(const std::string& name) const {
    zip_t* handle = _archive->handle;
    const zip_int64_t index = zip_name_locate(handle, name.c_str(), ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        logError("zip: no entry \"%s\"", name.c_str());
        return {};
    }
    // The limit is checked on the declared size, before a buffer of that size is allocated.
    if (stat.size > _entrySizeLimit) {
        logError("zip: entry \"%s\" of %llu bytes is over the limit of %llu bytes", name.c_str(),
                 static_cast<unsigned long long>(stat.size),
                 static_cast<unsigned long long>(_entrySizeLimit));
        return {};
    }
    zip_file_t* file = zip_fopen_index(handle, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        logError("zip: cannot open entry \"%s\": %s", name.c_str(), zip_strerror(handle));
        return {};
    }
    std::vector<std::uint8_t> bytes(stat.size);
    zip_uint64_t filled = 0;
    while (filled < bytes.size()) {
        // zip_fread may return less than asked, hence the loop; 0 or -1 ends it early and leaves
        // filled short.
        const zip_int64_t read = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
        if (read <= 0)
            break;
        filled += static_cast<zip_uint64_t>(read);
    }
    // libzip checks the CRC when it reaches the end of the entry, so read once more to get there.
    std::uint8_t probe = 0;
    // A 1 from this read means that the entry holds more than its declared size, and -1 that
    // reading failed; both reject the data.
    const bool complete = filled == bytes.size() && zip_fread(file, &probe, 1) == 0;
    if (!complete)
        logError("zip: entry \"%s\" is damaged: %s", name.c_str(), zip_file_strerror(file));
    zip_fclose(file);
    if (!complete)
        return {};
    return Data(std::move(bytes));
}

}  // namespace engine
