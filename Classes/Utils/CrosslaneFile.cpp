#include "Utils/CrosslaneFile.h"

#include <engine/Json.h>

#include <charconv>
#include <cmath>

namespace {

// Reads the members of one object, remembering the first that is missing or of another kind.
class ObjectReader {
public:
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
        if (!value->is<std::string>())
            return wrongKind(key), std::string();
        return value->get<std::string>();
    }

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
        if (text.empty() || failure != std::errc() || last != end || !std::isfinite(number))
            return std::nullopt;
        return number;
    }

    const picojson::value* find(const char* key, bool optional) {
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

std::optional<CrosslaneFile::App> readApp(const picojson::value& value, size_t index, std::string& error) {
    ObjectReader reader(value, "app " + std::to_string(index));
    CrosslaneFile::App app;
    app.id = reader.text("_id");
    app.package = reader.text("package");
    app.skipFirst = reader.numberText("skipFirst");
    app.skipInterval = reader.numberText("skipInterval");
    error = reader.getFault();
    return error.empty() ? std::optional(app) : std::nullopt;
}

std::optional<CrosslaneFile::Campaign> readCampaign(const picojson::value& value, size_t index,
                                                    std::string& error) {
    ObjectReader reader(value, "campaign " + std::to_string(index));
    CrosslaneFile::Campaign campaign;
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
    error = reader.getFault();
    return error.empty() ? std::optional(campaign) : std::nullopt;
}

const picojson::array* arrayMember(const picojson::value& root, const char* key) {
    if (!root.is<picojson::object>() || !root.contains(key) || !root.get(key).is<picojson::array>())
        return nullptr;
    return &root.get(key).get<picojson::array>();
}

}  // namespace

std::optional<CrosslaneFile> CrosslaneFile::read(std::string_view text, std::string& error) {
    picojson::value root;
    error = engine::parseJson(root, text);
    if (!error.empty())
        return std::nullopt;
    const picojson::array* apps = arrayMember(root, "apps");
    const picojson::array* campaigns = arrayMember(root, "campaigns");
    if (!apps || !campaigns) {
        error = "\"apps\" and \"campaigns\" must be arrays";
        return std::nullopt;
    }
    CrosslaneFile file;
    for (size_t i = 0; i < apps->size(); ++i) {
        auto app = readApp((*apps)[i], i, error);
        if (!app)
            return std::nullopt;
        file.apps.push_back(std::move(*app));
    }
    for (size_t i = 0; i < campaigns->size(); ++i) {
        auto campaign = readCampaign((*campaigns)[i], i, error);
        if (!campaign)
            return std::nullopt;
        file.campaigns.push_back(std::move(*campaign));
    }
    return file;
}

const CrosslaneFile::App* CrosslaneFile::findApp(const std::string& id) const {
    for (const auto& app : apps) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}
