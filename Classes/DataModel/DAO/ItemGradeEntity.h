/*
 * Holds one itemGrade row as plain values.
 */
#pragma once

#include <string>

struct ItemGradeEntity {
    int id = 0;
    int type = 0;
    int count = 0;
    std::string title;
};
