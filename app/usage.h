// The one table of what a user can type: the command-line options, the keys,
// vizura-batch's commands and the groups of its print fields. The programs'
// --help texts, the help screen's later keys, the batch runner's list of
// commands and the man page (vizura-man, packaging/vizura.6) are all made
// from it, so none of them can leave a row out. A new key, command or field
// group is one row in app/usage.cpp.
#pragma once

#include <span>
#include <string>

struct OptionRow {
    bool window;  // vizura takes it
    bool batch;   // vizura-batch takes it
    const char* name;
    const char* argument;  // "" for none; "[WxH]" for an optional one
    const char* text;      // English, one sentence or more
};

struct KeyRow {
    const char* key;   // as the user reads it: "Ctrl+F1", "Left / Right", "L"
    const char* text;  // English
    // The help screen's line for a later key, plain ASCII, up to 39
    // characters: "KEY - what it does" (the part before " - " is drawn as a
    // key name); nullptr for a key of the help screen's fixed list.
    const char* help;
};

struct BatchCommandRow {
    const char* name;
    const char* arguments;  // "" for none
    const char* text;
};

struct FieldGroupRow {
    const char* group;  // the name fields.cpp files its fields under
    const char* text;
};

std::span<const OptionRow> optionRows();
std::span<const KeyRow> keyRows();
std::span<const BatchCommandRow> batchCommandRows();
std::span<const FieldGroupRow> fieldGroupRows();

bool isBatchCommand(const std::string& name);

// The help screen's line of a later key as printed: a blank and the help
// text, padded with blanks to 40 characters.
std::string laterKeyHelpLine(const KeyRow& row);

// The man page: the template's lines with @OPTIONS@, @KEYS@, @BATCH@ and
// @FIELDS@ replaced by roff made from the table (fields from the print table,
// grouped).
std::string manPage(const std::string& pageTemplate);
