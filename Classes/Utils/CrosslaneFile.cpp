/*
 * Parses the campaign JSON once and hands out single apps and campaigns from the parsed tree as
 * plain structs. read() checks the frame and stores the tree behind a shared pointer; the other
 * methods rely on that check when they fetch the two arrays. An ObjectReader is made for each
 * object that is read out and keeps at most one fault, so callers take all the fields first and
 * look at the fault once at the end. Copies of a CrosslaneFile share the same unchanging tree.
 */
#include "Utils/CrosslaneFile.h"

#include <engine/Json.h>

#include <charconv>
#include <cmath>

namespace {

// Reads the members of one object, remembering the first that is missing or of another kind.
class ObjectReader {
public:
    // Keeps a pointer into `value`, which must outlive the reader. The body needs `this->where`,
    // since the parameter of the same name has been moved from by then.
    ObjectReader(const picojson::value& value, std::string where) : where(std::move(where)) {
        if (value.is<picojson::object>())
            object = &value.get<picojson::object>();
        else
            fault = this->where + " is not an object";
    }

    std::string text(const char* key, bool optional = false) {
        const picojson::value* value = find(key, optional);
        if (!value)
            return {};
        // An optional key may be absent, but when present it must still hold a text; a JSON null
        // is a fault.
        if (!value->is<std::string>())
            return wrongKind(key), std::string();
        return value->get<std::string>();
    }

    // For an absent key, text() has already set the fault, so its reason stays. A text such as
    // "12abc" sets the fault here, and the 0 returned only fills the place until the caller looks
    // at the fault.
    double numberText(const char* key) {
        const std::string found = text(key);
        const auto number = numberOf(found);
        if (fault.empty() && !number)
            wrongKind(key);
        return number.value_or(0);
    }

    // A number, or a text holding one.
    double number(const char* key) {
        const picojson::value* value = find(key, false);
        if (value && value->is<double>())
            return value->get<double>();
        // Whatever is not a number goes through numberText(), so 1 and "1" both give 1, while true
        // fails in text().
        return value ? numberText(key) : 0;
    }

    template <class T>
    std::vector<T> arrayOf(const char* key) {
        std::vector<T> elements;
        const picojson::value* value = find(key, false);
        if (!value)
            return elements;
        if (!value->is<picojson::array>())
            return wrongKind(key), elements;
        for (const auto& element : value->get<picojson::array>()) {
            // One element of another kind fails the whole list: [2, "2"] read as numbers gives a
            // fault and an empty vector.
            if (!element.is<T>())
                return wrongKind(key), std::vector<T>();
            elements.push_back(element.get<T>());
        }
        return elements;
    }

    const std::string& getFault() const { return fault; }

private:
    static std::optional<double> numberOf(const std::string& text) {
        double number = 0;
        const char* end = text.data() + text.size();
        const auto [last, failure] = std::from_chars(text.data(), end, number);
        // from_chars stops at the first character it cannot use, so the text must be used up:
        // "1.5" passes, "1.5s" and " 1.5" do not. The isfinite test is for "inf" and "nan", which
        // from_chars accepts.
        if (text.empty() || failure != std::errc() || last != end || !std::isfinite(number))
            return std::nullopt;
        return number;
    }

    const picojson::value* find(const char* key, bool optional) {
        // After the first fault each lookup gives null, so later keys cannot replace the reason.
        if (!object || !fault.empty())
            return nullptr;
        const auto found = object->find(key);
        if (found != object->end())
            return &found->second;
        if (!optional)
            fault = where + " lacks \"" + key + "\"";
        return nullptr;
    }

    void wrongKind(const char* key) {
        if (fault.empty())
            fault = where + ": \"" + key + "\" is of another kind";
    }

    const picojson::object* object = nullptr;
    std::string where;
    std::string fault;
};

const picojson::array& arrayMember(const picojson::value& root, const char* key) {
    return root.get(key).get<picojson::array>();
}

// The index of the first app object with this "_id"; one without a text "_id" cannot be it.
std::optional<size_t> findApp(const picojson::array& apps, const std::string& id) {
    for (size_t i = 0; i < apps.size(); ++i) {
        const picojson::value& app = apps[i];
        // The order matters: in picojson, contains() and get() with a key are valid only on an
        // object, and get<std::string>() only on a text.
        if (app.is<picojson::object>() && app.contains("_id") && app.get("_id").is<std::string>() &&
            app.get("_id").get<std::string>() == id)
            return i;
    }
    return std::nullopt;
}

// What `read` takes from the first app object with this "_id"; nothing, with the reason in `fault`,
// when there is none or it lacks a key that `read` takes.
template <class T, class Read>
std::optional<T> readApp(const picojson::array& apps, const std::string& id, std::string& fault, Read read) {
    const auto index = findApp(apps, id);
    if (!index) {
        fault = "no app \"" + id + "\"";
        return std::nullopt;
    }
    ObjectReader reader(apps[*index], "app " + std::to_string(*index));
    T value = read(reader);
    // On success this also clears an old reason left in `fault`.
    fault = reader.getFault();
    return fault.empty() ? std::optional<T>(std::move(value)) : std::nullopt;
}

bool isArrayMember(const picojson::value& root, const char* key) {
    return root.is<picojson::object>() && root.contains(key) && root.get(key).is<picojson::array>();
}

}  // namespace

std::optional<CrosslaneFile> CrosslaneFile::read(std::string_view text, std::string& error) {
    auto root = std::make_shared<picojson::value>();
    error = engine::parseJson(*root, text);
    if (!error.empty())
        return std::nullopt;
    if (!isArrayMember(*root, "apps") || !isArrayMember(*root, "campaigns")) {
        error = "\"apps\" and \"campaigns\" must be arrays";
        return std::nullopt;
    }
    CrosslaneFile file;
    file.root = std::move(root);
    return file;
}

size_t CrosslaneFile::campaignCount() const {
    return arrayMember(*root, "campaigns").size();
}

std::optional<CrosslaneFile::Campaign> CrosslaneFile::campaign(size_t index, std::string& fault) const {
    // at() throws std::out_of_range for an index that is not below campaignCount().
    ObjectReader reader(arrayMember(*root, "campaigns").at(index), "campaign " + std::to_string(index));
    Campaign campaign;
    campaign.id = reader.text("_id");
    campaign.title = reader.text("title");
    campaign.text = reader.text("text");
    campaign.buttonText = reader.text("buttonText", true);
    campaign.buttonUrl = reader.text("buttonUrl", true);
    campaign.startDate = reader.text("startDate");
    campaign.endDate = reader.text("endDate");
    campaign.setting = reader.text("setting");
    campaign.platforms = reader.arrayOf<double>("platforms");
    campaign.dispatchApps = reader.arrayOf<std::string>("dispatchApps");
    campaign.targetId = reader.text("targetId");
    campaign.installedDisplay = reader.number("installedDisplay");
    fault = reader.getFault();
    return fault.empty() ? std::optional(campaign) : std::nullopt;
}

bool CrosslaneFile::hasApp(const std::string& id) const {
    return findApp(arrayMember(*root, "apps"), id).has_value();
}

std::optional<CrosslaneFile::App> CrosslaneFile::app(const std::string& id, std::string& fault) const {
    return readApp<App>(arrayMember(*root, "apps"), id, fault, [&id](ObjectReader& reader) {
        App app;
        app.id = id;
        app.package = reader.text("package");
        app.skipFirst = reader.numberText("skipFirst");
        app.skipInterval = reader.numberText("skipInterval");
        return app;
    });
}

std::optional<std::string> CrosslaneFile::package(const std::string& id, std::string& fault) const {
    // Only "package" is read, so missing pacing values in an advertised app do not matter.
    return readApp<std::string>(arrayMember(*root, "apps"), id, fault,
                                [](ObjectReader& reader) { return reader.text("package"); });
}
