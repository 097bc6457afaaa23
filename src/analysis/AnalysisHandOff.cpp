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

int WholeTwips(double d) { return static_cast<int>(RoundHalfEven(d)); }

void AddAudioFiles(QVector<IniEntry> &entries, const QStringList &files)
{
    for (int k = 0; k < files.size(); ++k)
        entries.append({kAudioFiles, QStringLiteral("File%1").arg(k), files[k]});
}

// The entries in the order the list is specified entry by entry, built in
// memory and written once: the same bytes as one WriteIni each, without
// reading and replacing the file per entry (thousands of files for a graph).
bool WriteList(const QString &sListFile, const QVector<IniEntry> &entries)
{
    QFile::remove(sListFile);
    // Ondrel reads it at once: no need to wait for the disk.
    if (WriteIniEntries(sListFile, entries, nullptr, FileSync::No))
        return true;
    // Half a list must not reach Ondrel, nor stay for the editor.
    QFile::remove(sListFile);
    return false;
}

} // namespace

AnalysisWindowPlacement PitchPlotPlacement(double dLeft, double dTop, double dWidth, double dHeight, int iTwipsPerPixelX,
                                   int iTwipsPerPixelY)
{
    const int px = iTwipsPerPixelX > 0 ? iTwipsPerPixelX : 15;
    const int py = iTwipsPerPixelY > 0 ? iTwipsPerPixelY : 15;
    const int l = WholeTwips(dLeft), t = WholeTwips(dTop);
    const int w66 = WholeTwips(WholeTwips(dWidth) * 0.66);
    const int h30 = WholeTwips(WholeTwips(dHeight) * 0.3);
    const int h50 = WholeTwips(WholeTwips(dHeight) * 0.5);
    AnalysisWindowPlacement p;
    p.x = l / px + w66 / px;
    p.y = t / py + h30 / py;
    p.width = w66 / px;
    p.height = h50 / py;
    return p;
}

QString PitchPlotShowWindow(const AnalysisWindowPlacement &p)
{
    return QStringLiteral("Size(%1,%2,%3,%4)").arg(p.x).arg(p.y).arg(p.width).arg(p.height);
}

bool WriteSlowedReplayList(const QString &sListFile, const QString &sCallingApp, const QString &sWavFile,
                           int iSpeed)
{
    QVector<IniEntry> entries{{kSettings, QStringLiteral("CallingApp"), sCallingApp},
                              {kSettings, QStringLiteral("ShowWindow"), QStringLiteral("Hide")},
                              {kSettings, QStringLiteral("CallingApp"), sCallingApp}};
    AddAudioFiles(entries, {sWavFile});
    entries += {{kCommands, QStringLiteral("command0"), QStringLiteral("SelectFile(0)")},
                {kCommands, QStringLiteral("command1"), QStringLiteral("Play(%1,50,,)").arg(iSpeed)},
                {kCommands, QStringLiteral("command2"), QStringLiteral("Return(2)")}};
    return WriteList(sListFile, entries);
}

bool WritePitchPlotList(const QString &sListFile, const QString &sCallingApp, const QString &sShowWindow,
                        const QStringList &audioFiles)
{
    QVector<IniEntry> entries;
    entries.reserve(audioFiles.size() + 4);
    if (!sShowWindow.isEmpty())
        entries.append({kSettings, QStringLiteral("ShowWindow"), sShowWindow});
    entries += {{kSettings, QStringLiteral("CallingApp"), sCallingApp},
                {kCommands, QStringLiteral("Command0"), QStringLiteral("DisplayPlot(Pitch)")},
                {kCommands, QStringLiteral("Command1"), QStringLiteral("Return(2)")}};
    AddAudioFiles(entries, audioFiles);
    return WriteList(sListFile, entries);
}

bool ClaimFirstPitchPlot(const QString &sIniFile)
{
    if (!ReadIni(kSettings, QStringLiteral("PitchPlotHasBeenShown"), sIniFile).isEmpty())
        return false;
    // Not saved, the next graph is placed again: said in the status bar, no more.
    WriteSettings({{kSettings, QStringLiteral("PitchPlotHasBeenShown"), QStringLiteral("1")}}, sIniFile);
    return true;
}

QString ResolveOndrelProgram(const QString &sProgram)
{
    const QString name = sProgram.trimmed();
    if (name.isEmpty())
        return QString();
    // A bare name is a program on the search path, never one in whatever
    // folder we happen to run in.
    if (!name.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(name);
    // A relative path is taken from the program folder, as the shipped
    // settings name the companion that sits beside the program.
    const QString path = QDir::isRelativePath(name) ? QDir::cleanPath(ProgramFolder() + name) : name;
    const QString resolved = ResolvePathCase(path);
    return QFileInfo::exists(resolved) ? resolved : QString();
}

AnalysisStart StartOndrel(const QString &sProgram, const QString &sListFile, QString *psError)
{
    const QString program = ResolveOndrelProgram(sProgram);
    if (program.isEmpty())
        return AnalysisStart::NotFound;

    QFileInfo info(program);
    if (info.isDir() || !info.isExecutable()) {
        // startDetached would only say "failed"; give the reason the system would.
        if (psError)
            *psError = info.isDir() ? QStringLiteral("Is a directory") : QStringLiteral("Permission denied");
        return AnalysisStart::Failed;
    }
    QProcess proc;
    proc.setProgram(program);
    proc.setArguments({QStringLiteral("-l"), sListFile});
    if (!proc.startDetached()) {
        if (psError)
            *psError = proc.errorString();
        return AnalysisStart::Failed;
    }
    return AnalysisStart::Started;
}

bool RunOndrelHandOff(bool bCtrlLaunch, const AnalysisHandOffUi &ui)
{
    if (bCtrlLaunch && ui.openInEditor)
        ui.openInEditor(gsOndrelListFile);
    gsOndrelPath = ReadIni(QStringLiteral("Paths"), QStringLiteral("OND"));
    const QString sArguments = QStringLiteral(" -l ") + gsOndrelListFile;
    if (bCtrlLaunch && ui.confirm) {
        const QString q = QStringLiteral("Command Line: \n") + sArguments + QStringLiteral("\n\nDo you want to run this?");
        if (!ui.confirm(q))
            return bCtrlLaunch;
    }
    QString sError;
    const AnalysisStart r = ui.start ? ui.start(gsOndrelPath, gsOndrelListFile, &sError) : AnalysisStart::Failed;
    if (r == AnalysisStart::Started)
        return false;
    if (ui.inform)
        ui.inform(r == AnalysisStart::NotFound ? gsOndrelPath + QStringLiteral(" not found.") : sError);
    return bCtrlLaunch;
}
