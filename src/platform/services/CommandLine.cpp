/*
 * Turns the argument list into one CommandLineInfo and builds the help and version texts. Parsing
 * and help each make a fresh Parser, so both work from the same option table and no state stays
 * between calls. Nothing is printed here and the program is not ended; the caller acts on the
 * record.
 */
#include "platform/services/CommandLine.h"

#include <QCommandLineParser>

namespace app {
namespace {

// The options are members because isSet() and value() are later asked with the same objects that
// were added to the parser.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version and exit.")};
    QCommandLineOption play{QStringLiteral("play"), QStringLiteral("Play the project FILE in the player window."),
                            QStringLiteral("FILE")};
    QCommandLineOption embedding{QStringLiteral("embedding"),
                                 QStringLiteral("Started by another program: no splash screen, no tip.")};
    QCommandLineOption automation{QStringLiteral("automation"),
                                  QStringLiteral("Started for automation: no splash screen, no tip.")};

    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Korvantis: authoring tool for interactive presentations."));
        parser.addOptions({help, version, play, embedding, automation});
        parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A project (.kvx) to open in the editor."),
                                     QStringLiteral("[FILE]"));
    }
};

} // namespace

CommandLineInfo parseCommandLine(const QStringList& arguments)
{
    Parser p;
    CommandLineInfo info;
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print and exit by itself. The embedding, automation and splash fields then keep their
    // defaults.
    if (!p.parser.parse(arguments)) {
        info.m_nShellCommand = CommandLineInfo::Error;
        info.m_strError = p.parser.errorText();
        return info;
    }
    info.m_bRunEmbedded = p.parser.isSet(p.embedding);
    info.m_bRunAutomated = p.parser.isSet(p.automation);
    info.m_bShowSplash = !info.m_bRunEmbedded && !info.m_bRunAutomated;
    const QStringList files = p.parser.positionalArguments();
    // The order decides between requests: help wins over version, and both win over a wrong number
    // of files.
    if (p.parser.isSet(p.help)) {
        info.m_nShellCommand = CommandLineInfo::AppHelp;
    } else if (p.parser.isSet(p.version)) {
        info.m_nShellCommand = CommandLineInfo::AppVersion;
    } else if (files.size() > 1 || (p.parser.isSet(p.play) && !files.isEmpty())) {
        // The file of --play is the option's value, not a positional argument, so "--play a.kvx
        // b.kvx" names two files with only one in the list.
        info.m_nShellCommand = CommandLineInfo::Error;
        info.m_strError = QStringLiteral("Name one project file only.");
    } else if (p.parser.isSet(p.play)) {
        info.m_nShellCommand = CommandLineInfo::FilePlay;
        info.m_strFileName = p.parser.value(p.play);
    } else if (!files.isEmpty()) {
        info.m_nShellCommand = CommandLineInfo::FileOpen;
        info.m_strFileName = files.front();
    }
    return info;
}

QString commandLineHelp()
{
    Parser p;
    QString text = p.parser.helpText();
    // The parser names the running program; the help speaks of the tool.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // Only the first line is replaced; mid(end) starts at the line break, so the option list
    // follows unchanged.
    return QStringLiteral("Usage: korvantis [options] [FILE]") + text.mid(end);
}

QString programVersion()
{
    return QStringLiteral(KV_VERSION_TEXT);
}

QString versionText()
{
    return QStringLiteral("korvantis %1\n").arg(programVersion());
}

} // namespace app
