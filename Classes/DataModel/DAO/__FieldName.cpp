/*
 * Splits the text at every comma and then trims each piece, so "a, b," becomes "a", "b" and "".
 */
#include "DataModel/DAO/__FieldName.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

__FieldName::__FieldName(const std::string& commaSeparated) {
    boost::algorithm::split(_names, commaSeparated, boost::algorithm::is_any_of(","));
    for (auto& name : _names)
        boost::algorithm::trim(name);
}
