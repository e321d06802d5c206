#pragma once
// The whole engine fed like the driver feeds it: one page of text, the drawings and pictures
// handed over, the page finished, the RTF read back.

#include "EngineXmlFixture.h"
#include "engine/RtfDocument.h"
#include "engine/RtfShpObject.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EngineGraphicsRun : public testing::Test
{
protected:
    void SetUp() override { SetNoPictures(false); }

    std::string Convert(uint8_t mode, const CRtfShpObjectArray &graphics)
    {
        using namespace engine_xml;
        const std::string xml = Root() + Page(1) + FontSpec(0, 12, "ArialMT") +
                                Margin("0050", "+050", "+050", "+050") + Text(100, 100, 200, 20, 0, "Hello") +
                                PageEnd() + End();
        m_run.WriteXml(xml);
        std::unique_ptr<CRtfDocument> document(CreateRtfDocument(m_run.XmlPath().c_str(), m_run.RtfPath().c_str()));
        EXPECT_TRUE(document && document->Init());
        if (!document)
            return std::string();
        document->SetLayoutMode(mode);
        document->ConvertPage(1);
        document->AddPageGraphics(graphics);
        document->FinishPage(3);
        document.reset();
        return ReadFile(m_run.RtfPath());
    }

    engine_xml::CXmlConversion m_run;
};
