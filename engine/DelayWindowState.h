#pragma once
// What the user did in the editor window that outlives the window. Hosts close and reopen a
// plug-in's window all the time (a mixer strip toggled, a project reopened); the plug-in keeps
// this for the life of the instance and hands it to the next window. Plain data: the editor
// fills it when its window goes and shows it again when the next one opens, as it does over a
// rebuild of the window at a new size.

#include <map>
#include <optional>
#include <string>

struct DelayWindowState {
    // The A/B comparison: each side's positions (control ID -> normalized position) and
    // whether B is the side that sounds.
    std::map<int, double> sideA;
    std::map<int, double> sideB;
    bool onB = false;

    // The save dialog's name, author and description, as loaded or typed.
    struct SaveTexts {
        std::string name;
        std::string author;
        std::string description;
    };
    std::optional<SaveTexts> saveTexts;  // none until a window left them

    // The preset browser.
    struct Browser {
        std::string currentFolder;  // where saves go and presets load from (ends with '/')
        std::string chosenFolder;   // the folder the user last picked, by name
        std::string description;    // the description pane's text
    };
    std::optional<Browser> browser;  // none until a window left it

    // The preset in use: the file last loaded or saved (its folder and its name without ".txt"),
    // the name field's text that showed it, and whether what plays has changed since.
    struct PresetInUse {
        std::string folder;
        std::string fileName;
        std::string shownName;
        bool changed = false;
    };
    PresetInUse presetInUse;
};
