/*
 * Carries one converted rankGrade row; its numbers are 0 until filled.
 */
#pragma once

#include <string>

struct RankGradeEntity {
    int id = 0;
    int rank = 0;
    std::string title;
    std::string image;
    std::string light;
    std::string description;
};
