#pragma once

// What every album entry shown on screen knows: whether it is unlocked and its index in its list.
class AlbumElementBase {
public:
    virtual ~AlbumElementBase() = default;

    virtual int getIdx() const { return index; }
    virtual void setIdx(int value) { index = value; }
    bool isUnlocked() const { return unlocked; }
    void setUnlocked(bool value) { unlocked = value; }

private:
    bool unlocked = false;
    int index = 0;
};
