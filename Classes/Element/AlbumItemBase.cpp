/*
 * Loads a list cell's scene file and fills its name and picture; when the scene cannot be loaded
 * the node pointers stay null, and setLock() and showName() then do nothing.
 */
#include "Element/AlbumItemBase.h"

#include <engine/CSLoader.h>
#include <engine/Widget.h>

#include "Utils/Util.h"

void AlbumItemBase::initUI() {
    csbNode = engine::CSLoader::createNode(csbFile);
    if (!csbNode)
        return;
    // The cell takes over the scene's size, having set none itself.
    setContentSize(csbNode->getContentSize());
    addChild(csbNode);
    setNameNode(csbNode->getChildByName<engine::Text*>("Text_title"));
    setImageNode(csbNode->getChildByName("btn_album_item"));
}

void AlbumItemBase::setLock(bool unlocked) {
    if (!csbNode)
        return;
    BKUtils::Util::doAction(csbFile, unlocked ? "on" : lockedAnimation, csbNode, nullptr, false);
}

void AlbumItemBase::showName(const std::string& name) {
    if (nameNode)
        nameNode->setString(name);
}

void AlbumItemBase::showPicture(const std::string& file) {
    BKUtils::Util::setPicture(imageNode, file);
}
