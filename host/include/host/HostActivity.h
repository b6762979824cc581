#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace host {

// One argument or result of a host method.
using HostValue = std::variant<std::monostate, bool, int, float, std::string>;
using HostArgs = std::vector<HostValue>;
using HostMethod = std::function<HostValue(const HostArgs&)>;

// A game text as the host receives it: UTF-8, a null pointer as empty text.
inline std::string utf8(const char* text) {
    return text ? std::string(text) : std::string();
}

// The host activity class as the loaded library sees it: static methods found by name and type
// signature ("(Ljava/lang/String;I)V"), the platform's native-method lookup. One host is current per
// process; the game reaches it only through callStatic.
class HostActivity {
public:
    HostActivity() = default;
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;
    virtual ~HostActivity();

    // Non-owning; the host must stay alive while installed. Null uninstalls.
    static void install(HostActivity* host);
    static HostActivity* current();

    void defineMethod(const std::string& name, const std::string& signature, HostMethod method);
    // Tests remove a method to reach the caller's "missing method" path.
    bool removeMethod(const std::string& name, const std::string& signature);
    const HostMethod* findMethod(const std::string& name, const std::string& signature) const;
    // The name and signature of every method, for a program that wraps them.
    std::vector<std::pair<std::string, std::string>> methodKeys() const;

    // The signature that the given C++ argument and result types pass as.
    template <class R, class... A>
    static std::string signatureFor() {
        return "(" + (std::string() + ... + typeCode<A>()) + ")" + typeCode<R>();
    }

    // Calls a static method of the current host. A missing host or method, or a signature that does
    // not fit the arguments, logs one line and gives `neutral`.
    template <class R, class... A>
    static R callStatic(const char* name, const char* signature, R neutral, A... args) {
        const HostMethod* method = lookup(name, signature, signatureFor<R, A...>());
        if (!method)
            return neutral;
        HostValue result = (*method)(HostArgs{HostValue(std::move(args))...});
        if (R* value = std::get_if<R>(&result))
            return std::move(*value);
        logWrongResult(name, signature);
        return neutral;
    }
    template <class... A>
    static void callStaticVoid(const char* name, const char* signature, A... args) {
        if (const HostMethod* method = lookup(name, signature, signatureFor<void, A...>())) {
            (*method)(HostArgs{HostValue(std::move(args))...});
        }
    }

private:
    template <class T>
    static const char* typeCode() {
        if constexpr (std::is_void_v<T>) {
            return "V";
        } else if constexpr (std::is_same_v<T, bool>) {
            return "Z";
        } else if constexpr (std::is_same_v<T, int>) {
            return "I";
        } else if constexpr (std::is_same_v<T, float>) {
            return "F";
        } else {
            static_assert(std::is_same_v<T, std::string>, "no host type for this argument");
            return "Ljava/lang/String;";
        }
    }
    static const HostMethod* lookup(const char* name, const char* signature, const std::string& passed);
    static void logWrongResult(const char* name, const char* signature);

    std::map<std::pair<std::string, std::string>, HostMethod> methods;
};

}  // namespace host
