#pragma once
// A list that owns its elements: what is still in it when it is destroyed, or when DeleteAll
// is called, is deleted. Every other operation is the plain list's, so taking an element out
// (RemoveAt, FindRemove, RemoveAll) hands it back to the caller alive.

#include "engine/SafeList.h"

template <class T, class TBase = TSafeList<T>>
class TOwningList : public TBase
{
public:
    TOwningList() = default;
    ~TOwningList() override { DeleteAll(); }

    void DeleteAll()
    {
        for (auto pos = this->GetHeadPosition(); pos;)
            delete this->GetNext(pos);
        this->RemoveAll();
    }
};
