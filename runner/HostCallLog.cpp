/*
 * Replaces each method of a host with a wrapper that calls the saved one, writes a JSON line and
 * returns the same answer. open() has to come before the first call that should reach the file.
 * line() builds the text, and jsonOf() turns each argument and the answer into JSON.
 */
#include "HostCallLog.h"

#include <engine/Json.h>

#include <cstdio>

#include "ReportNumber.h"

namespace {

picojson::value jsonOf(const host::HostValue& value) {
    return std::visit(
        [](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // An empty value becomes null. Bool is picked out before the last branch, which would
            // turn true into 1.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return picojson::value();
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
                return picojson::value(held);
            } else {
                return ReportNumber::of(static_cast<double>(held));
            }
        },
        value);
}

}  // namespace

bool HostCallLog::open(const std::string& path) {
    file.open(path, std::ios::out | std::ios::trunc);
    return file.good();
}

void HostCallLog::attach(host::HostActivity& host) {
    for (const auto& [name, signature] : host.methodKeys()) {
        // Copied before the redefinition: looked up later, the name would give the wrapper, which
        // would call itself.
        host::HostMethod served = *host.findMethod(name, signature);
        host.defineMethod(name, signature,
                          // An init-capture: clang 14, which builds the fuzz programs, cannot capture
                          // a structured binding.
                          [this, name = name, served = std::move(served)](const host::HostArgs& args) {
                              // The method runs first because its answer is part of the line, so
                              // the time noted is that of its end.
                              host::HostValue answer = served(args);
                              file << line(seconds(), name, args, answer) << std::endl;
                              return answer;
                          });
    }
}

std::string HostCallLog::line(double seconds, const std::string& method, const host::HostArgs& args,
                              const host::HostValue& answer) {
    picojson::array values;
    for (const host::HostValue& arg : args)
        values.push_back(jsonOf(arg));
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    // Joined by hand to keep the keys in this order; a picojson object would sort them by name.
    return std::string("{\"t\":") + time + ",\"method\":" + picojson::value(method).serialize() +
           ",\"args\":" + picojson::value(values).serialize() + ",\"answer\":" + jsonOf(answer).serialize() +
           "}";
}
