/*
 * Stores settings as a flat map of strings, loaded from one JSON object at construction and
 * written back whole after each accepted set. Numbers are kept as text and parsed on reading, so a
 * getter returns the caller's default when the key is absent or its text is not entirely a number
 * of that type. Getters work on memory alone, while setters pass through set, which changes the
 * map and then flushes it.
 */
#include "engine/UserDefault.h"

#include "engine/Json.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/WholeFile.h"

namespace engine {
namespace {

// Returns a reference to the pointer itself, so that getInstance and the reset hook change the
// same slot.
UserDefault*& instanceSlot() {
    static UserDefault* slot = nullptr;
    return slot;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so "12abc" yields 12 with no error;
    // the second test refuses it. A number too large for the type fails the first.
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = new UserDefault();
        ProcessState::onReset([] {
            delete instanceSlot();
            instanceSlot() = nullptr;
        });
    }
    return slot;
}

UserDefault::UserDefault() : _path(FileUtils::getInstance()->getWritablePath() + fileName()) {
    std::string error;
    const std::optional<std::string> text = WholeFile::read(_path, WholeFile::kMaxBytes, error);
    // No file yet is the ordinary first start, so nothing is logged.
    if (!text && WholeFile::isMissing(error))
        return;
    picojson::value root;
    if (text)
        error = parseJson(root, *text);
    // The error comes from the read or from the parser. Text such as [1] is valid JSON without an
    // error, so the type is tested as well.
    if (!error.empty() || !root.is<picojson::object>()) {
        // The file stays where it is: the next write replaces it if it can.
        logError("UserDefault: %s is corrupt or unreadable, starting empty (%s)", _path.c_str(),
                 error.empty() ? "not an object" : error.c_str());
        return;
    }
    for (const auto& [key, value] : root.get<picojson::object>()) {
        // Values of other types are skipped, and so vanish from the file at the next flush.
        if (value.is<std::string>())
            _values[key] = value.get<std::string>();
    }
}

const std::string* UserDefault::find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    int value = defaultValue;
    const std::string* text = find(key);
    // A refused text may already have written to value, as "12abc" does, so the default is
    // returned from the parameter.
    return text && parseNumber(*text, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    double value = defaultValue;
    const std::string* text = find(key);
    return text && parseNumber(*text, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, std::to_string(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters,
    // so it fits.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    set(key, std::string(buffer, result.ptr));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

void UserDefault::set(const std::string& key, std::string text) {
    if (key.empty()) {
        logError("UserDefault: refusing to store a value under the empty key");
        return;
    }
    // The new value stays in memory even if the flush fails.
    _values[key] = std::move(text);
    flush();
}

// Writes a temporary file beside the real one and renames it over that, so a write that fails
// halfway leaves the earlier settings whole.
void UserDefault::flush() const {
    picojson::object root;
    for (const auto& [key, value] : _values)
        root.emplace(key, picojson::value(value));
    const std::string temporary = _path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << picojson::value(root).serialize();
        // Pushes the buffered bytes out before the test, which would otherwise miss an error such
        // as a full disk.
        out.flush();
        if (!out) {
            logError("UserDefault: cannot write %s", temporary.c_str());
            return;
        }
    }
    std::error_code error;
    // The stream was closed at the end of the block above, so the file is complete before it takes
    // the real name.
    std::filesystem::rename(temporary, _path, error);
    if (error)
        logError("UserDefault: cannot replace %s: %s", _path.c_str(), error.message().c_str());
}

}  // namespace engine
