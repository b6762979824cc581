#pragma once

#include <engine/HttpResponse.h>

#include <string>
#include <vector>

#include "DataModel/DAO/sqliteDAO.h"

// Delivered files built in memory the way the packer builds them, with the settings' mask.

// A zip archive whose one entry holds the masked text.
std::vector<char> sealed(const std::string& text, const std::string& entryName = "package.json");
std::vector<char> bytesOf(const std::string& text);
// The answer of a finished download.
engine::HttpResponse answerWith(std::vector<char> body, long status = 200);
// Rows of a table as the generic table object reads them.
RecordList rowsOf(sqliteDAO::kTable kind);
