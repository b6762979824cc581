/*
 * Writes stage, tutorial phase and part into the player singleton's data as strings.
 */
#include "DemoPlayer.h"

#include "DataModel/DAO/Player/PlayerDAO.h"

void DemoPlayer::startInRoom() {
    PlayerDAO* player = PlayerDAO::getInstance();
    player->updateData("stageId", "3");
    player->updateData("tutorialPhase", "6");
    player->updateData("part", "1");
}
