#pragma once

#include <map>
#include <string>

namespace engine {

// Small persistent key/value store in the writable folder. Every write is flushed at once
// through a temporary file and a rename, so a crash never leaves a torn file.
class UserDefault {
public:
    static UserDefault* getInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    static const char* fileName() { return "UserDefault.json"; }

private:
    UserDefault();
    void set(const std::string& key, std::string text);
    void flush() const;
    const std::string* find(const std::string& key) const;

    std::string _path;
    std::map<std::string, std::string> _values;
};

}  // namespace engine
