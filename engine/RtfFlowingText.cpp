#include "engine/RtfFlowingText.h"

template <class T>
TRtfFlowingText<T>::~TRtfFlowingText()
{
    for (auto pos = m_sections.GetHeadPosition(); pos;)
        delete m_sections.GetNext(pos);
}

template class TRtfFlowingText<void>;
