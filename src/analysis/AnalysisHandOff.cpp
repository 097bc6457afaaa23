#include "analysis/AnalysisHandOff.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kAudioFiles = QStringLiteral("AudioFiles");
const QString kCommands = QStringLiteral("Commands");

int wholeTwips(double d) { return static_cast<int>(roundHalfEven(d)); }

void addAudioFiles(QVector<IniEntry> &entries, const QStringList &files)
{
    for (int k = 0; k < files.size(); ++k)
        entries.append({kAudioFiles, QStringLiteral("File%1").arg(k), files[k]});
}

// The entries in the order the list is specified entry by entry, built in
// memory and written once: the same bytes as one writeIni each, without
// reading and replacing the file per entry (thousands of files for a graph).
bool writeList(const QString &listFile, const QVector<IniEntry> &entries)
{
    QFile::remove(listFile);
    // Ondrel reads it at once: no need to wait for the disk.
    if (writeIniEntries(listFile, entries, nullptr, FileSync::No))
        return true;
    // Half a list must not reach Ondrel, nor stay for the editor.
    QFile::remove(listFile);
    return false;
}

} // namespace

AnalysisWindowPlacement pitchPlotPlacement(double left, double top, double width, double height, int twipsPerPixelX,
                                   int twipsPerPixelY)
{
    const int px = twipsPerPixelX > 0 ? twipsPerPixelX : 15;
    const int py = twipsPerPixelY > 0 ? twipsPerPixelY : 15;
    const int l = wholeTwips(left), t = wholeTwips(top);
    const int w66 = wholeTwips(wholeTwips(width) * 0.66);
    const int h30 = wholeTwips(wholeTwips(height) * 0.3);
    const int h50 = wholeTwips(wholeTwips(height) * 0.5);
    AnalysisWindowPlacement p;
    p.x = l / px + w66 / px;
    p.y = t / py + h30 / py;
    p.width = w66 / px;
    p.height = h50 / py;
    return p;
}

QString pitchPlotShowWindow(const AnalysisWindowPlacement &p)
{
    return QStringLiteral("Size(%1,%2,%3,%4)").arg(p.x).arg(p.y).arg(p.width).arg(p.height);
}

bool writeSlowedReplayList(const QString &listFile, const QString &callingApp, const QString &wavFile,
                           int speed)
{
    QVector<IniEntry> entries{{kSettings, QStringLiteral("CallingApp"), callingApp},
                              {kSettings, QStringLiteral("ShowWindow"), QStringLiteral("Hide")},
                              {kSettings, QStringLiteral("CallingApp"), callingApp}};
    addAudioFiles(entries, {wavFile});
    entries += {{kCommands, QStringLiteral("command0"), QStringLiteral("SelectFile(0)")},
                {kCommands, QStringLiteral("command1"), QStringLiteral("Play(%1,50,,)").arg(speed)},
                {kCommands, QStringLiteral("command2"), QStringLiteral("Return(2)")}};
    return writeList(listFile, entries);
}

bool writePitchPlotList(const QString &listFile, const QString &callingApp, const QString &showWindow,
                        const QStringList &audioFiles)
{
    QVector<IniEntry> entries;
    entries.reserve(audioFiles.size() + 4);
    if (!showWindow.isEmpty())
        entries.append({kSettings, QStringLiteral("ShowWindow"), showWindow});
    entries += {{kSettings, QStringLiteral("CallingApp"), callingApp},
                {kCommands, QStringLiteral("Command0"), QStringLiteral("DisplayPlot(Pitch)")},
                {kCommands, QStringLiteral("Command1"), QStringLiteral("Return(2)")}};
    addAudioFiles(entries, audioFiles);
    return writeList(listFile, entries);
}

bool claimFirstPitchPlot(const QString &iniFile)
{
    if (!readIni(kSettings, QStringLiteral("PitchPlotHasBeenShown"), iniFile).isEmpty())
        return false;
    // Not saved, the next graph is placed again: said in the status bar, no more.
    writeSettings({{kSettings, QStringLiteral("PitchPlotHasBeenShown"), QStringLiteral("1")}}, iniFile);
    return true;
}

QString resolveOndrelProgram(const QString &program)
{
    const QString name = program.trimmed();
    if (name.isEmpty())
        return QString();
    // A bare name is a program on the search path, never one in whatever
    // folder we happen to run in.
    if (!name.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(name);
    // A relative path is taken from the program folder, as the shipped
    // settings name the companion that sits beside the program.
    const QString path = QDir::isRelativePath(name) ? QDir::cleanPath(programFolder() + name) : name;
    const QString resolved = resolvePathCase(path);
    return QFileInfo::exists(resolved) ? resolved : QString();
}

AnalysisStart startOndrel(const QString &programText, const QString &listFile, QString *error)
{
    const QString program = resolveOndrelProgram(programText);
    if (program.isEmpty())
        return AnalysisStart::NotFound;

    QFileInfo info(program);
    if (info.isDir() || !info.isExecutable()) {
        // startDetached would only say "failed"; give the reason the system would.
        if (error)
            *error = info.isDir() ? QStringLiteral("Is a directory") : QStringLiteral("Permission denied");
        return AnalysisStart::Failed;
    }
    QProcess proc;
    proc.setProgram(program);
    proc.setArguments({QStringLiteral("-l"), listFile});
    if (!proc.startDetached()) {
        if (error)
            *error = proc.errorString();
        return AnalysisStart::Failed;
    }
    return AnalysisStart::Started;
}

bool runOndrelHandOff(bool ctrlLaunchFlag, const AnalysisHandOffUi &ui)
{
    if (ctrlLaunchFlag && ui.openInEditor)
        ui.openInEditor(appContext().analysisListFile);
    appContext().analysisProgram = readIni(QStringLiteral("Paths"), QStringLiteral("OND"));
    const QString arguments = QStringLiteral(" -l ") + appContext().analysisListFile;
    if (ctrlLaunchFlag && ui.confirm) {
        const QString q = QStringLiteral("Command Line: \n") + arguments + QStringLiteral("\n\nDo you want to run this?");
        if (!ui.confirm(q))
            return ctrlLaunchFlag;
    }
    QString error;
    const AnalysisStart r = ui.start ? ui.start(appContext().analysisProgram, appContext().analysisListFile, &error) : AnalysisStart::Failed;
    if (r == AnalysisStart::Started)
        return false;
    if (ui.inform)
        ui.inform(r == AnalysisStart::NotFound ? appContext().analysisProgram + QStringLiteral(" not found.") : error);
    return ctrlLaunchFlag;
}
