#pragma once

// Include only from sources: picojson is a heavy header.
#include <picojson.h>

#include <istream>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text into out. Returns the error text, empty on success. picojson reports syntax
// errors as text but throws on a number beyond double's range; both come back as text here, so a
// corrupt file or a hostile answer never ends the process. Every JSON text of the system is read
// through these two.
std::string parseJson(picojson::value& out, std::string_view text);
// The whole stream; a stream that fails to read is an error like a syntax error.
std::string parseJson(picojson::value& out, std::istream& in);

}  // namespace engine
