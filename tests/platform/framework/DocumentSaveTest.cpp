// A save never overwrites unasked what changed on the disk since the
// document read or wrote the file: another editor's save, another program's
// rewrite.

#include "TestSupport.h"

#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

class TextDocument : public app::Document {
public:
    QByteArray text;

protected:
    void readDocument(QIODevice& file, std::uint64_t) override { text = file.readAll(); }
    void writeDocument(QIODevice& device) override { device.write(text); }
};

class DocumentSave : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("show.kvx")); }
    // A document with the file open and changes of its own.
    std::unique_ptr<TextDocument> opened(const QByteArray& changedTo)
    {
        auto doc = std::make_unique<TextDocument>();
        EXPECT_TRUE(doc->OnOpenDocument(path()));
        doc->text = changedTo;
        doc->setModifiedFlag();
        return doc;
    }
    std::size_t questions()
    {
        std::size_t asked = 0;
        for (const auto& message : m_ui.ui().messages)
            asked += message.text == app::changedOnDiskMessage(path());
        return asked;
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
};

// Two editors with one project open: the second save asks; No keeps the
// first's bytes and the second's changes, Yes writes.
TEST_F(DocumentSave, TheSecondOfTwoDocumentsAsksBeforeOverwriting)
{
    kvtest::writeFile(path(), "original");
    auto first = opened("first's");
    auto second = opened("second's");
    ASSERT_TRUE(first->doFileSave());
    EXPECT_EQ(questions(), 0u);

    m_ui.ui().answers = {app::IDNO};
    EXPECT_FALSE(second->doFileSave());
    ASSERT_EQ(questions(), 1u);
    EXPECT_EQ(m_ui.ui().messages.back().style, unsigned(app::MB_YESNO | app::MB_ICONEXCLAMATION));
    EXPECT_EQ(kvtest::readFile(path()), "first's");
    EXPECT_TRUE(second->isModified());

    m_ui.ui().answers = {app::IDYES};
    EXPECT_TRUE(second->doFileSave());
    EXPECT_EQ(questions(), 2u);
    EXPECT_EQ(kvtest::readFile(path()), "second's");
    EXPECT_FALSE(second->isModified());

    // What a document wrote itself is its own: no question the next time;
    // the first document, now behind, asks.
    EXPECT_TRUE(second->doFileSave());
    EXPECT_EQ(questions(), 2u);
    m_ui.ui().answers = {app::IDNO};
    EXPECT_FALSE(first->doFileSave());
    EXPECT_EQ(questions(), 3u);
    EXPECT_EQ(kvtest::readFile(path()), "second's");
}

// Every way the file can change is seen by the one lstat of the save; a file
// that went, or a save elsewhere, replaces nothing of anyone's.
TEST_F(DocumentSave, WhatCountsAsChangedOnTheDisk)
{
    const timespec otherTime[2] = {{1234567890, 123}, {1234567890, 123}};
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
        bool asks;
        bool toOtherFile;
    } rows[] = {
        {"unchanged", [](const QString&) {}, false, false},
        {"replaced by a rename",
         [](const QString& p) {
             kvtest::writeFile(p + QStringLiteral(".new"), "original");
             ASSERT_EQ(
                 ::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(), QFile::encodeName(p).constData()),
                 0);
         },
         true, false},
        {"written in place, same size and a new time",
         [&](const QString& p) {
             kvtest::writeFile(p, "ORIGINAL");
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), otherTime, 0), 0);
         },
         true, false},
        {"grown in place",
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("!");
         },
         true, false},
        {"removed", [](const QString& p) { QFile::remove(p); }, false, false},
        {"saved under another name", [](const QString& p) { kvtest::writeFile(p, "someone else's"); }, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::writeFile(path(), "original");
        auto doc = opened("mine");
        row.change(path());
        m_ui.ui().messages.clear();
        m_ui.ui().answers = {app::IDNO};
        const QString target = row.toOtherFile ? m_dir.filePath(QStringLiteral("copy.kvx")) : path();
        EXPECT_EQ(doc->doSave(target), !row.asks);
        EXPECT_EQ(questions(), row.asks ? 1u : 0u);
        EXPECT_EQ(kvtest::readFile(target) == "mine", !row.asks);
        EXPECT_EQ(doc->isModified(), row.asks);
    }
}

} // namespace
