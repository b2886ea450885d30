// Upkeep of the game since 2008's history file: the operator's archives imported (several at
// once), the shipped history put back, a draw typed in, the list of all draws, the FTP download.
#pragma once

#include <string>
#include <vector>

#include "core/history/history2008.h"
#include "ui/framework/controls.h"
#include "ui/framework/dialog.h"

class CUpdate2008Dlg : public CDialog {
    Q_OBJECT
public:
    CUpdate2008Dlg(const History2008& history, QWidget* parent = nullptr);

    // Each command says what it did; true when the history file changed.
    static bool ImportArchives(QWidget* parent);
    // The archives named, merged into the history file (the window's thread waits, painting).
    static bool ImportArchiveFiles(const std::vector<std::string>& paths);
    static bool PutBackShippedHistory();
    bool OnManualEntry();
    void OnDrawList();
    bool OnDownload();
    // The operator's archive fetched (progress and "Annuler" in their window), a changed past
    // asked about, what was added said.
    bool OnWebUpdate();

    bool changed = false;  // the history file on disk changed

protected:
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;

private:
    const History2008& history_;
};

// Typing in a draw: the date, the five numbers, the chance number and, from 04/11/2019, the
// second draw's five. "&Enregistrer" writes it at its place in date order.
class CManualEntry2008Dlg : public CDialog {
    Q_OBJECT
public:
    explicit CManualEntry2008Dlg(QWidget* parent = nullptr);

    // Checks the fields and writes the draw; false (and why, said) when refused.
    bool SaveDraw();
    void SetDate(int year, int month, int day);
    bool saved = false;

protected:
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FollowDate();
};

// Every draw of the file, newest first, with its second draw.
class CDrawList2008Dlg : public CDialog {
    Q_OBJECT
public:
    CDrawList2008Dlg(const History2008& history, QWidget* parent = nullptr);
    CListCtrl* list = nullptr;

protected:
    bool OnInitDialog() override;

private:
    const History2008& history_;
};

// The address of the operator's archive (WEB/LotoArchiveUrl), with "Tester" to fetch it and
// check that it is this game's archive.
class CArchiveUrl2008Dlg : public CDialog {
    Q_OBJECT
public:
    explicit CArchiveUrl2008Dlg(QWidget* parent = nullptr);
    void OnTest();

protected:
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
    void OnOK() override;
};

// A label's "&" names the key that takes the focus to its field.
void SetBuddy(CDialog& dialog, int labelId, int fieldId);

// Runs work away from the window's thread; the window keeps painting meanwhile, a wait cursor
// shown, and input to it is held until the work ends.
void RunOffThread(const std::function<void()>& work);
