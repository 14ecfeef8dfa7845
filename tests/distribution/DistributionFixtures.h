#pragma once
// Small projects for the distribution tests: pages with objects that refer
// to outside files.

#include "distribution/DestinationFile.h"
#include "model/PageManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

// An object of the kind with the label; the caller fills the paths.
inline model::CGraphicObject& addObject(model::CPage& page, std::int32_t kind, const std::string& label)
{
    auto object = std::make_unique<model::CGraphicObject>();
    object->m_nKind = kind;
    object->m_strLabel = label;
    page.m_pObjects.push_back(std::move(object));
    return *page.m_pObjects.back();
}

// An object whose click runs a command.
inline model::CGraphicObject& addCommand(model::CPage& page, const std::string& label, std::int32_t command,
                                         const std::string& text, const std::string& params = {}, bool actions = true)
{
    model::CGraphicObject& object = addObject(page, model::KIND_HOTSPOT, label);
    object.m_bActions = actions ? 1 : 0;
    object.m_nCommand = command;
    object.m_strCommand = text;
    object.m_strParams = params;
    return object;
}

inline model::CGraphicObject& addVideo(model::CPage& page, const std::string& label, const std::string& path)
{
    model::CGraphicObject& object = addObject(page, model::KIND_VIDEO, label);
    object.m_strText = path;
    return object;
}

// A bitmap showing its working image (style 1), with an original of
// w1 x h1 and a working image of w2 x h2 (none when 0).
inline model::CGraphicObject& addProcessedBitmap(model::CPage& page, const std::string& label, int w1, int h1, int w2,
                                                 int h2)
{
    model::CGraphicObject& object = addObject(page, model::KIND_BITMAP, label);
    object.m_nStyle = 1;
    object.SetImage(0, w1, h1, std::vector<std::uint8_t>(std::size_t(w1) * h1 * 3, 0x11));
    if (w2 > 0)
        object.SetImage(1, w2, h2, std::vector<std::uint8_t>(std::size_t(w2) * h2 * 3, 0x22));
    return object;
}

// A manager with one page named "Page 1" (its current page).
inline model::CPage& firstPage(model::CPageManager& pages)
{
    if (pages.m_pPages.empty())
        pages.AddPage(std::make_unique<model::CPage>());
    return *pages.m_pPages.front();
}

inline model::CPage& addPage(model::CPageManager& pages, const std::string& name)
{
    model::CPage* page = pages.AddPage(std::make_unique<model::CPage>());
    page->m_strName = name;
    return *page;
}

// Every kind of path on two pages, with paths on the master layers that are
// never listed.
struct PathProject {
    model::CGraphicObject* run = nullptr;
    model::CGraphicObject* button = nullptr;
    model::CGraphicObject* video = nullptr;
};

inline PathProject buildPathProject(model::CPageManager& pages)
{
    PathProject project;
    model::CPage& first = firstPage(pages);
    first.m_strWave = "C:\\Sounds\\bg.wav";
    project.run = &addCommand(first, "Run", model::CMD_RUNPROGRAM, "C:\\Tools\\setup.exe", "NEW_WINDOW");
    addCommand(first, "Off", model::CMD_RUNPROGRAM, "C:\\off.exe", {}, false);
    addCommand(first, "Quit", model::CMD_EXIT, "C:\\exit.exe");
    addCommand(first, "Next", model::CMD_NEXTPAGE, "C:\\next");
    addCommand(first, "Web", model::CMD_BROWSEWEB, "http://example.org");
    addCommand(first, "Empty", model::CMD_RUNPROJECT, "");
    project.button = &addObject(first, model::KIND_TEXTBUTTON, "Button");
    project.button->m_strOverSound = "C:\\Sounds\\Sounds\\a.wav";
    project.button->m_strClickSound = "CD:3";
    project.video = &addVideo(first, "Movie", "C:\\Video\\intro.avi");

    model::CPage& second = addPage(pages, "Second");
    addObject(second, model::KIND_HOTSPOT, "Spot").m_strClickSound = "click.wav";
    second.m_strWave = "D:\\loop.wav";
    addVideo(second, "Clip", "clip.avi");

    pages.MasterPage().m_strWave = "C:\\master.wav";
    addCommand(pages.MasterPage(), "MasterRun", model::CMD_RUNPROGRAM, "C:\\master.exe");
    addVideo(pages.MasterLayer(), "TopVideo", "C:\\top.avi");
    return project;
}

// Starts writing `path` in a child process, which is killed half-way, before
// the file is put in place: a distribution killed or crashed mid-write.
inline void killedWriter(const QString& path, distribution::DestinationFile::Temporary temporary)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        distribution::DestinationFile file(path, temporary);
        if (file.open().isEmpty())
            file.file().write(QByteArray(4096, 'p'));
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

} // namespace kvtest
