#pragma once

#include "Element/AlbumElementBase.h"

// An album entry holding its own copy of one record.
template <class T>
class AlbumElementData : public AlbumElementBase {
public:
    virtual void setDto(const T& record) {
        dto = record;
        setIdx(record.index);
    }
    const T& getDto() const { return dto; }

private:
    T dto;
};
