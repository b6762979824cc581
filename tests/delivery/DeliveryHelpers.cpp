/*
 * Turns plain test values into what the delivery code takes in or leaves behind: masked archives,
 * raw bytes, finished HTTP answers and the stored rows of a table.
 */
#include "DeliveryHelpers.h"

#include <gtest/gtest.h>

#include "PackageEncoder.h"
#include "Utils/BuildSettings.h"

std::vector<char> sealed(const std::string& text, const std::string& entryName) {
    const auto archive = PackageEncoder::seal(entryName, text, BuildSettings::get().packageMask);
    // If sealing fails, this marks the test as failed and an empty body is returned, so the
    // missing archive is never read.
    EXPECT_TRUE(archive);
    return archive ? std::vector<char>(archive->begin(), archive->end()) : std::vector<char>();
}

std::vector<char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

engine::HttpResponse answerWith(std::vector<char> body, long status) {
    engine::HttpTransferResult result;
    result.completed = true;
    result.status = status;
    result.body = std::move(body);
    return engine::HttpResponse(nullptr, std::move(result));
}

RecordList rowsOf(sqliteDAO::kTable kind) {
    sqliteDAO* table = sqliteDAO::getInstance(kind);
    table->setTableName(sqliteDAO::tableNameOf(kind));
    return table->getAllData();
}
