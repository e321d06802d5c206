// The one loop over the files of a run, with a work that converts nothing: results in input
// order whatever order the files end in, the stop, and the checks before any conversion.

#include "app/PdfBatch.h"
#include "platform/RunFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

namespace {

// Converts by recording the file; file 0 of a parallel batch ends only after the last file,
// and a stop can be raised while a given file converts.
class CFakeWork : public CPdfFileWork
{
public:
    size_t Parallel() const override { return m_parallel; }
    void Convert(TBatchFile &file) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_parallel > 1 && file.m_index == 0)
            m_changed.wait(lock, [this] { return m_lastDone; });
        m_converted.push_back(file.m_index);
        m_passwords.push_back(file.m_hasPassword ? file.m_password : "-");
        if (file.m_index + 1 == m_files)
            m_lastDone = true;
        m_changed.notify_all();
        if (m_stop && file.m_index == m_stopAt) {
            m_stop->Raise();
            file.m_result.m_reason = "not converted: stopped";
        }
    }

    size_t m_parallel = 1;
    size_t m_files = 0;
    CStopFlag *m_stop = nullptr;
    size_t m_stopAt = 0;
    std::vector<size_t> m_converted;
    std::vector<std::string> m_passwords;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_lastDone = false;
};

class CRecordingObserver : public CPdfBatchObserver
{
public:
    bool PasswordOf(size_t index, std::string &password) override
    {
        password = index == 1 ? "secret" : "";
        return index == 1;
    }
    bool ConfirmReplace(const std::string &path) override
    {
        m_asked.push_back(path);
        return m_replace;
    }
    void FileDone(const TBatchFile &file) override { m_done.push_back(file); }

    bool m_replace = true;
    std::vector<std::string> m_asked;
    std::vector<TBatchFile> m_done;
};

class PdfBatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        m_options.m_format = "rtf";
        m_options.m_outDir = m_folder.Root();
        m_options.m_overwrite = true;
    }

    std::string Write(const std::string &name)
    {
        const std::string path = m_folder.Root() + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }

    void Run(const std::vector<std::string> &files)
    {
        m_options.m_files = files;
        m_work.m_files = files.size();
        CPdfBatch batch(m_options, m_work, m_observer, m_stop);
        ASSERT_EQ(batch.Run(), "");
        m_notConverted = batch.NotConverted();
    }

    CRunFolder m_folder;
    TPdf2WordOptions m_options;
    CFakeWork m_work;
    CRecordingObserver m_observer;
    CStopFlag m_stop;
    size_t m_notConverted = 0;
};

TEST_F(PdfBatch, ParallelFilesAreReportedInInputOrder)
{
    m_work.m_parallel = 3;
    Run({Write("a.pdf"), Write("b.pdf"), Write("c.pdf")});
    EXPECT_EQ(m_work.m_converted.back(), 0u) << "the first file ended last";
    ASSERT_EQ(m_observer.m_done.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_observer.m_done[i].m_index, i);
        EXPECT_TRUE(m_observer.m_done[i].m_result.m_converted);
    }
    EXPECT_EQ(m_notConverted, 0u);
}

// The files after a stop are not converted and say so; none of them counts as converted.
TEST_F(PdfBatch, AStopLeavesTheRestUnconverted)
{
    m_work.m_stop = &m_stop;
    m_work.m_stopAt = 0;
    Run({Write("a.pdf"), Write("b.pdf"), Write("c.pdf")});
    EXPECT_EQ(m_work.m_converted, (std::vector<size_t>{0}));
    ASSERT_EQ(m_observer.m_done.size(), 3u);
    for (const TBatchFile &file : m_observer.m_done) {
        EXPECT_TRUE(file.m_stopped) << file.m_file;
        EXPECT_EQ(file.m_result.m_reason, "not converted: stopped");
    }
    EXPECT_EQ(m_notConverted, 3u);
}

// What is found before any conversion: each file that fails a check is never converted.
TEST_F(PdfBatch, ChecksComeBeforeTheConversion)
{
    const std::string existing = m_folder.Root() + "/kept.rtf";
    std::ofstream(existing) << "old";
    m_observer.m_replace = false;
    const std::string same = Write("same.pdf");
    Run({Write("kept.pdf"), Write("good.pdf"), m_folder.Root() + "/missing.pdf", same, same});
    EXPECT_EQ(m_observer.m_asked, (std::vector<std::string>{existing}));
    EXPECT_EQ(m_work.m_converted, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(m_work.m_passwords, (std::vector<std::string>{"secret", "-"})) << "the observer gives the passwords";
    const struct
    {
        bool m_converted;
        bool m_kept;
        const char *m_reason;
    } kExpected[] = {{false, true, "the existing file was kept"},
                     {true, false, ""},
                     {false, false, "no such file"},
                     {true, false, ""},
                     {false, false, "not converted: '"}};
    ASSERT_EQ(m_observer.m_done.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const TBatchFile &file = m_observer.m_done[i];
        EXPECT_EQ(file.m_result.m_converted, kExpected[i].m_converted) << i;
        EXPECT_EQ(file.m_kept, kExpected[i].m_kept) << i;
        EXPECT_EQ(file.m_result.m_reason.rfind(kExpected[i].m_reason, 0), 0u) << file.m_result.m_reason;
    }
    EXPECT_NE(m_observer.m_done[4].m_result.m_reason.find("is already the output of"), std::string::npos);
    EXPECT_EQ(m_notConverted, 3u);

    // Without leave to replace, the command line's rule applies and nobody is asked.
    m_options.m_overwrite = false;
    m_observer = CRecordingObserver();
    Run({m_folder.Root() + "/kept.pdf"});
    EXPECT_TRUE(m_observer.m_asked.empty());
    EXPECT_EQ(m_observer.m_done[0].m_result.m_reason,
              "'" + existing + "' exists and was not replaced (use -y to overwrite)");
}

} // namespace
