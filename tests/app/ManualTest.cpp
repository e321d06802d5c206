// The tools tell about themselves: --version, manual pages rendered by man, and bash completion,
// all from the one option table, so every option of the help is in the manual and the completion.

#include "app/Office2PdfOptions.h"
#include "app/Pdf2WordOptions.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// One tool under test: the path of its built program, the name it prints and installs its manual
// and completion under, and the functions giving its option table and help text.
struct TToolCase
{
    const char *m_program;
    const char *m_name;
    TToolManual (*m_manual)();
    std::string (*m_help)();
};

// Every ToolManual test runs once per entry; the instance names given at instantiation depend on
// this order, with index 0 being the pdf-to-word tool.
const TToolCase kTools[] = {
    {ORVANE_PDF2WORD, "orvane-pdf2word", Pdf2WordManual, Pdf2WordHelp},
    {ORVANE_OFFICE2PDF, "orvane-office2pdf", Office2PdfManual, Office2PdfHelp},
};

class ToolManual : public testing::TestWithParam<TToolCase>
{
protected:
    // Each test gets a fresh run folder that holds the captured output files.
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    // Runs a program and returns its standard output, or "exit N" when it did not exit with 0.
    std::string Output(const std::vector<std::string> &args, const std::vector<std::string> &environment = {})
    {
        TProcessOptions options;
        options.m_extraEnv = environment;
        options.m_stdoutPath = m_folder.Root() + "/out.txt";
        options.m_stderrPath = m_folder.Root() + "/err.txt";
        const TProcessResult result = RunProcess(args, options);
        // A killed process or a non-zero exit gives "exit N: " followed by the captured standard
        // error, so the comparison that fails also shows why.
        if (result.m_kind != TProcessResult::Exited || result.m_exitCode != 0)
            return "exit " + std::to_string(result.m_exitCode) + ": " + ReadFile(options.m_stderrPath);
        return ReadFile(options.m_stdoutPath);
    }

    // The words bash completion offers for the command line `words`, the last being completed.
    std::string Complete(const std::string &tool, const std::string &words)
    {
        const std::string script = std::string(ORVANE_SHARE_DIR) + "/bash-completion/completions/" + tool;
        // The script path arrives as $1 and the words as $2. The words are split into COMP_WORDS,
        // and COMP_CWORD points at the last word. The completion function is called as '_'
        // followed by the tool name with every '-' turned into '_'; for example, "a-b" calls
        // "_a_b". The word "complete" fills $0, and each COMPREPLY entry is printed on a line of
        // its own.
        return Output({"bash", "-c",
                       "shopt -s extglob; source \"$1\"; COMP_WORDS=($2); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); "
                       "_${3//-/_}; printf '%s\\n' \"${COMPREPLY[@]}\"",
                       "complete", script, words, tool});
    }

    CRunFolder m_folder;
};

TEST_P(ToolManual, VersionComesFromTheBuild)
{
    // The expected output is the name, one space, the build's version and a newline, with nothing
    // else.
    EXPECT_EQ(Output({GetParam().m_program, "--version"}), std::string(GetParam().m_name) + " " + ORVANE_VERSION + "\n");
}

TEST_P(ToolManual, ManRendersEveryOptionOfTheHelp)
{
    const std::string page = std::string(ORVANE_SHARE_DIR) + "/man/man1/" + GetParam().m_name + ".1";
    // A 200-column width with hyphenation and justification off keeps option names and help text
    // from being split or padded, so plain substring searches can find them.
    const std::string rendered = Output({"man", "--no-hyphenation", "--no-justification", "-l", page}, {"MANWIDTH=200"});
    // If no SYNOPSIS section is present, the page did not render, or man failed and Output
    // returned "exit N: ..."; either way the checks below would mean nothing.
    ASSERT_NE(rendered.find("SYNOPSIS"), std::string::npos) << rendered;
    EXPECT_NE(rendered.find("EXIT STATUS"), std::string::npos);
    const std::string help = GetParam().m_help();
    for (const TOptionDoc &option : GetParam().m_manual().m_options) {
        EXPECT_NE(help.find(option.m_long), std::string::npos) << option.m_long;
        EXPECT_NE(rendered.find(option.m_long), std::string::npos) << option.m_long;
        // Only the first 20 characters of each help text are sought, because the rest of it may
        // wrap in the rendered page.
        EXPECT_NE(rendered.find(option.m_help.substr(0, 20)), std::string::npos) << option.m_help;
    }
}

TEST_P(ToolManual, CompletionOffersTheOptionsAndFolders)
{
    const std::string tool = GetParam().m_name;
    // A prefix that fits only one option completes to that option alone, on one line.
    EXPECT_EQ(Complete(tool, tool + " --vers"), "--version\n");
    // After -o the completion offers folders, so the run folder's own path comes back unchanged.
    EXPECT_EQ(Complete(tool, tool + " -o " + m_folder.Root()), m_folder.Root() + "\n");
    for (const TOptionDoc &option : GetParam().m_manual().m_options) {
        EXPECT_NE(Complete(tool, tool + " --").find(option.m_long + "\n"), std::string::npos) << option.m_long;
        // An option with a list of values is offered those values.
        if (!option.m_values.empty()) {
            // The first value is m_values up to its first space; when there is no space, npos
            // makes substr take the whole string. For "rtf doc docx odt" the first value is "rtf",
            // and its first two letters "rt" are typed before completing.
            const std::string first = option.m_values.substr(0, option.m_values.find(' '));
            EXPECT_NE(Complete(tool, tool + " " + option.m_long + " " + first.substr(0, 2)).find(first + "\n"),
                      std::string::npos)
                << option.m_long;
        }
    }
}

TEST(ToolManualPdf2Word, CompletionOffersTheFormatsAndLayoutsAndTheManualHasExamples)
{
    const TToolManual tool = Pdf2WordManual();
    const std::string script = BashCompletion(tool);
    // These checks read the generated script text directly, without running bash.
    EXPECT_NE(script.find("-f|--format) COMPREPLY=($(compgen -W \"rtf doc docx odt\" -- \"$cur\")); return ;;"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("--layout) COMPREPLY=($(compgen -W \"flowing frames styles plain lines\""), std::string::npos)
        << script;
    const std::string page = ManualPage(tool, "1");
    EXPECT_NE(page.find(".SH EXAMPLES"), std::string::npos);
    EXPECT_NE(page.find(".SH REPORT"), std::string::npos);
    EXPECT_NE(page.find("peak_memory_kb"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolManual, testing::ValuesIn(kTools),
                         [](const testing::TestParamInfo<TToolCase> &info) { return info.index == 0 ? "Pdf2Word" : "Office2Pdf"; });

} // namespace
