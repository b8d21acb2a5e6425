// The page table: what each of the main window's pages is and needs, one row
// per page in the order of the page numbers (kv::TPageIndex). The main window
// builds its tabs, its page-change checks and its Print, Save and Copy menus
// from it, and each page takes its object name and help topic from it.
//
// Adding a page: its number in kv::TPageIndex (model/vocabulary.h), its row
// here, and its class (page.h), which the main window creates.
#pragma once

#include "vocabulary.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cstddef>

struct TPageRule {
    kv::TPageIndex Page;
    const char* Caption;    // the tab's caption, in English (PageCaption translates it)
    const char* ObjectName; // the page's object name
    int HelpContext;        // the help topic of the page and of its controls
    // Shown only once a solution is stored: before, the tab refuses it and
    // the program shows the Solve page instead.
    bool NeedsSolution = false;
    // Print, Save and Copy write the page's table.
    bool HasTable = false;
    // The page takes settings from the Data page's grid (its options,
    // colours and lines): the Data page is prepared first.
    bool NeedsDataGrid = false;
};

inline constexpr std::array<TPageRule, kv::PageCount> PageRules{{
    {.Page = kv::piWelcome,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Welcome"),
     .ObjectName = "tabWelcome",
     .HelpContext = 200},
    {.Page = kv::piData,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Data"),
     .ObjectName = "tabData",
     .HelpContext = 201,
     .HasTable = true},
    {.Page = kv::piTableau,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Tableau"),
     .ObjectName = "tabTableau",
     .HelpContext = 202,
     .HasTable = true,
     .NeedsDataGrid = true},
    {.Page = kv::piClosure,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Closure"),
     .ObjectName = "tabClosure",
     .HelpContext = 203},
    {.Page = kv::piShocks,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Shocks"),
     .ObjectName = "tabShocks",
     .HelpContext = 204,
     .NeedsDataGrid = true},
    {.Page = kv::piSolve,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Solve"),
     .ObjectName = "tabSolve",
     .HelpContext = 205,
     .NeedsDataGrid = true},
    {.Page = kv::piResults,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Results"),
     .ObjectName = "tabResults",
     .HelpContext = 206,
     .NeedsSolution = true,
     .HasTable = true,
     .NeedsDataGrid = true},
    {.Page = kv::piUpdatedData,
     .Caption = QT_TRANSLATE_NOOP("PageRules", "Updated Data"),
     .ObjectName = "tabUpdatedData",
     .HelpContext = 207,
     .NeedsSolution = true,
     .HasTable = true,
     .NeedsDataGrid = true},
}};

// The row of page (0 to PageCount - 1).
constexpr const TPageRule& PageRule(int page) {
    return PageRules[static_cast<std::size_t>(page)];
}

// The tab's caption of page in the program's language.
inline QString PageCaption(int page) {
    return QCoreApplication::translate("PageRules", PageRule(page).Caption);
}

constexpr bool PageRulesInOrder() {
    for (int p = 0; p < kv::PageCount; ++p) {
        if (PageRules[static_cast<std::size_t>(p)].Page != p) {
            return false;
        }
    }
    return true;
}
static_assert(PageRulesInOrder(), "PageRules lists the pages by number, from 0");
