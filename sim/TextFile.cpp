/*
 * Reads through the engine's size-bounded reader and drops its reason for failing; writes replace
 * the old contents.
 */
#include "TextFile.h"

#include <engine/WholeFile.h>

#include <fstream>

std::optional<std::string> TextFile::read(const std::string& path) {
    std::string why;
    return engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
}

bool TextFile::write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first lets an error on the last buffered bytes reach the result.
    return static_cast<bool>(out.flush());
}
