#include "Scene/LogoScene.h"

#include <engine/HttpResponse.h>
#include <engine/Log.h>

#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/DataCenter.h"
#include "DataModel/ParseCenter.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageDecoder.h"

bool LogoScene::init() {
    if (!SceneKell::init())
        return false;
    engine::logInfo("LogoScene::init");
    return true;
}

void LogoScene::onMoveScene(long destination) {
    engine::logInfo("LogoScene::onMoveScene %ld", destination);
}

bool LogoScene::onParse(engine::HttpResponse* response, kMasterType type) {
    const std::vector<char>& body = response->getResponseData();
    engine::logInfo("onParse[%d] response size[%ld]", type, static_cast<long>(body.size()));
    std::string error;
    if (auto text = PackageDecoder::firstEntry(body.data(), body.size(), error)) {
        engine::logInfo("unzip size[%ld]", static_cast<long>(text->size()));
        PackageDecoder::unmask(*text, BuildSettings::get().packageMask);
        ParseCenter center(type);
        if (!center.dataParse(reinterpret_cast<const char*>(text->data()), text->size())) {
            error = center.getError();
        } else if (!DataCenter<sqliteDAO*>::dataRegister(center.getRegistry(), center.takeSpecMap())) {
            error = "a table could not be replaced";
        } else {
            return true;
        }
    }
    engine::logError("onParse[%d] error: %s (取り込まず、以前のテーブルを保つ)", type, error.c_str());
    return false;
}
