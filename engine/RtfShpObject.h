#pragma once
// Base of the page's graphic records (pictures and line drawings). The records live in the
// driver's per-page list and are handed to the engine after the page's text is converted.

#include <cstdint>
#include <memory>
#include <vector>

class CRtfShpObject
{
public:
    virtual ~CRtfShpObject() = default;
};

using CRtfShpObjectArray = std::vector<std::unique_ptr<CRtfShpObject>>;
