#include "engine/Json.h"

#include <iterator>
#include <stdexcept>

namespace engine {

std::string parseJson(picojson::value& out, std::string_view text) {
    std::string error;
    try {
        picojson::parse(out, text.begin(), text.end(), &error);
    } catch (const std::exception& exception) {
        out = picojson::value();
        error = std::string("unreadable JSON: ") + exception.what();
    }
    return error;
}

std::string parseJson(picojson::value& out, std::istream& in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseJson(out, text);
}

}  // namespace engine
