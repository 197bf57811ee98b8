// The help screens: notes laid over the picture next to the things they
// explain, the title block of the whole-sky disc, the note on the panorama,
// and the help of the site list and the object input when they are open.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/usage.h"

namespace {

constexpr Colour kInk = 0x000000;
constexpr Colour kPaper = 0xC8C896;

struct Note {
    int32_t row;
    int32_t column;  // relative to menuBase where the table says so
    const char* text;
};

const Note kPanelNotes[] = {
    {4, 1, " Vyber mysou alebo klavesou vlavo/vpravo"},
    {5, 1, " Zmena sipkami alebo klavesou hore/dole "},
    {6, 1, " Klik na skr. casu meni letny/zimny cas "},
    {7, 1, " Klik na dnes nastavi datum na aktualny "},
};

const char* const kKeyList[] = {
    " Funkce klavesy:                        ",
    " Kurzorove klavesy - vyber a zmena casu ",
    " M - zapne/vypne pohyb vizury           ",
    " I - zmena kroku pohybu                 ",
    " Tab - zmena smeru pohybu               ",
    " O - orientacia mapky (cela vizura)     ",
    " C - meni farby podkladu                ",
    " T - zapne/vypne zobrazenie tabuliek    ",
    " U - prepina zobrazenie nazvov suhvezdi ",
    " R - zapne/vypne zobr. met. radiantov   ",
    " N S E W - zmena zemepisnych suradnic   ",
    " P - obraz Mesiaca obrys / foto / mapka ",
    " H - zapne/vypne Pomoc                  ",
    " Y - zapne/vypne hviezdy                ",
    " X - zapne/vypne planety                ",
    " K - vyber komety                       ",
    " Q - nemaz obrazovku                    ",
};

// Menu notes; columns counted from menuBase.
const Note kMenuNotes[] = {
    {4, -1, " Zobrazi sa cela Vizura "},
    {6, 9, " Zobraz  zapina/vypina  zobrazenie "},
    {7, 9, " roznych objektov.   Mena suhvezdi "},
    {8, 9, " menia 3 stavy - slov., lat., skr. "},
    {11, 22, " Zamkni centruje zobrazenie na vybrany objekt "},
    {13, 33, " Pohyb vizury v zobrazenom casovom kroku "},
    {14, 33, " vybratej polozky datumu/casu. Klavesa M "},
    {16, 33, " Spatny pohyb - klik na sipku alebo  Tab "},
    {18, 44, " Rozne uzitocne funkcie "},
};

struct Highlight {
    Colour colour;
    int32_t row;
    int32_t column;
    bool fromMenu;  // column counted from menuBase
    const char* text;
};

const Highlight kHighlights[] = {
    {0x005000, 4, 29, false, "vlavo/vpravo"}, {0x005000, 5, 31, false, "hore/dole"},
    {0x505050, 7, 10, false, "dnes"},         {0x8C320A, 4, 16, true, "Vizura"},
    {0x8C320A, 6, 10, true, "Zobraz"},        {0x8C320A, 11, 23, true, "Zamkni"},
    {0x8C320A, 13, 34, true, "Pohyb"},        {0x8C320A, 18, 45, true, "Rozne"},
    {0xC80000, 7, 30, true, "Mena suhv"},     {0x005000, 14, 72, true, "M"},
    {0x005000, 16, 70, true, "Tab"},
};

const char* const kSiteListHelp[] = {
    " Suradnice a ostatne udaje  je mozne zmenit  po kliknuti  na jednotlive polozky ",
    " Format sur. je dd.mmss (stupne.minsek), zaporne pre zapad. dlzku / juznu sirku ",
    " Aktualne miesto  (cerveny kruzok)  sa vybera kliknutim  na  pozadovany  kruzok ",
    " Vsetky udaje budu po kliknuti  Uloz  zapamatane a miesto oznacene cervenym kr. ",
    " bude  zachovane  ako zakladna zemepisna poloha  pre buduce spustenia programu. ",
    " Suradnice  mozu byt v lubovolnom zobrazeni  spojite  menene klavesami W E N S. ",
    " Pre navrat k povodnemu  miestu kliknite do pozadovaneho kruzku v tejto ponuke. ",
};

// One text of the help screens at its cell: its plain form (with the
// paper around it) is what covers the sky, and a right click there must not
// reach the sky beneath.
struct HelpText {
    int32_t row, column;
    std::string text;
    Colour ink = kInk, paper = kPaper;
    size_t keyLength = 0;  // the key name it begins with, printed again in green
};

// The length of the key name a key line begins with (up to " - ").
size_t keyNameLength(const std::string& line) {
    const size_t dash = line.find(" - ");
    return dash == std::string::npos ? 0 : dash;
}

// The texts of the help of the open site list and object input.
void addPanelHelp(const AppState& s, std::vector<HelpText>& out) {
    if (s.siteListShown)
        for (int32_t i = 0; i < 7; ++i) out.push_back({40 + i, 48, kSiteListHelp[i]});
    if (s.objectInputShown) {
        out.push_back({13, 42, " Zadajte suradnice objektu (v stupnoch a zlomkoch stupna) "});
        out.push_back({14, 42, " Objekt bude zobrazovany na zodpovedajucom mieste vizury. "});
    }
}

void drawPanelHighlights(const AppState& s, Raster& r) {
    if (!s.siteListShown) return;
    setTextColour(r, 0x00008C);
    printAt(r, 41, 64, "dd.mmss");
    setTextColour(r, 0x640000);
    printAt(r, 43, 80, "Uloz");
    setTextColour(r, 0x005000);
    printAt(r, 45, 119, "W E N S");
    setTextColour(r, kInk);
}

// The keys added after the fixed list, from the usage table, in rows below
// it; where the screen ends, they go on in a second column beside the list.
template <typename Take>
void forEachLaterKey(const AppState& s, Take take) {
    const int32_t rows = uiHeight(s) / 14;
    int32_t row = 35, column = 1;
    for (const KeyRow& k : keyRows()) {
        if (!k.help) continue;
        if (row > rows && column == 1) {
            row = 20;
            column = 42;
        }
        take(row, column, laterKeyHelpLine(k));
        ++row;
    }
}

void addMainHelp(const AppState& s, std::vector<HelpText>& out) {
    const int32_t base = s.menuBase;
    const int32_t kind = s.view.viewKind;

    if (s.tablesPanelShown) {
        out.push_back({51, 1, " Juliansky datum    Miestny hviezdny cas"});
        out.push_back({12, 25, " Dlzka Slnka "});
    }
    for (const Note& n : kPanelNotes) out.push_back({n.row, n.column, n.text});
    // The fixed list's lines from its third name a key each.
    for (int32_t i = 0; i < 17; ++i)
        out.push_back({18 + i, 1, kKeyList[i], kInk, kPaper, i >= 2 ? keyNameLength(kKeyList[i]) : 0});
    forEachLaterKey(s, [&](int32_t row, int32_t column, const std::string& line) {
        out.push_back({row, column, line, kInk, kPaper, keyNameLength(line)});
    });
    for (const Note& n : kMenuNotes) out.push_back({n.row, base + n.column, n.text});

    if (kind == ViewKind::Strip) out.push_back({4, base + 40, " Kliknutie nad ciaru zobrazi oblast zenitu "});
    if (kind == ViewKind::ZenithDisc)
        out.push_back({24, base + 20, " Kliknutie mimo kruznice vrati zobrazenie k obzoru "});
    if (kind == ViewKind::WholeSky) {
        out.push_back({28, base + 10, " Kliknutie v tejto oblasti zmeni zobrazenie na horizontalne "});
        out.push_back({43, base + 15, " Orientacia zobrazenia vizury moze byt zmenena klavesou O "});
    } else {
        out.push_back({29, base + 10, "      Po kliknuti do tejto oblasti sa zvoli novy stred okna      "});
        out.push_back({30, base + 10, " Zvacsenie zobrazenia sa meni kolieskom mysi alebo klavesami + - "});
    }
}

// The menu words and hints printed again in their colours over the texts of
// addMainHelp.
void drawMainHighlights(const AppState& s, Raster& r) {
    const int32_t base = s.menuBase;
    for (const Highlight& hl : kHighlights) {
        setTextColour(r, hl.colour);
        printAt(r, hl.row, hl.fromMenu ? base + hl.column : hl.column, hl.text);
    }
    setTextColour(r, 0x005000);
    if (s.view.viewKind == ViewKind::WholeSky)
        printAt(r, 43, base + 71, "O");
    else
        printAt(r, 30, base + 71, "+ -");
}

void addTitleBlock(const AppState& s, std::vector<HelpText>& out) {
    const int32_t row = int32_t(std::lround(uiHeight(s) / 14.0));
    const int32_t column = s.tablesPanelShown ? 43 : 2;
    out.push_back({row - 5, column, "VIZURA 2011", 0xF00000, 0x000000});
    out.push_back({row - 3, column, " Vizura - planetarium pre pozorovatelov, tim projektu Vizura ", 0xF0C800, 0x000000});
    out.push_back({row - 1, column, " Zostavene z vlastnych zdrojov v jazyku C++ ", 0x969696, 0x000000});
    out.push_back({row - 3, int32_t(std::lround(uiWidth(s) / 8.0)) - 21, "vizura@example.org", 0x00A000, 0x000000});
}

void addPanoramaNote(const AppState& s, std::vector<HelpText>& out) {
    const int32_t row = int32_t(std::lround(uiHeight(s) / 14.0));
    const int32_t column = s.tablesPanelShown ? 43 : 2;
    const Colour ink = 0xF0C800;
    out.push_back({row - 4, column,
                   " Panorama: obec Guereins pri Lyone (Francuzsko), autor snimkov Fabien Chereau ", ink, 0x000000});
    out.push_back({row - 3, column,
                   " Je mozne nahradit ju vasim vlastnym panoramatickym snimkom.                  ", ink, 0x000000});
    out.push_back({row - 2, column,
                   " Postup je popisany v subore Citaj_ma.txt.                                    ", ink, 0x000000});
}

bool panelHelpShown(const AppState& s) { return s.siteListShown || s.showerListShown || s.objectInputShown; }

// Every text of the help screen, in the order it is printed.
std::vector<HelpText> helpTexts(const AppState& s) {
    std::vector<HelpText> out;
    if (panelHelpShown(s)) {
        addPanelHelp(s, out);
        return out;
    }
    addMainHelp(s, out);
    if (s.view.viewKind == ViewKind::WholeSky) addTitleBlock(s, out);
    if (s.view.viewKind == ViewKind::Strip && s.flags.colourSetting == ColourSetting::Natural) addPanoramaNote(s, out);
    return out;
}

}  // namespace

void drawHelp(const AppState& s, Raster& r) {
    const std::vector<HelpText> texts = helpTexts(s);
    // The main help's texts up to the title block are highlighted before it.
    const size_t mainTexts =
        std::find_if(texts.begin(), texts.end(), [](const HelpText& h) { return h.paper != kPaper; }) - texts.begin();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i == mainTexts && !panelHelpShown(s)) drawMainHighlights(s, r);
        const HelpText& h = texts[i];
        setTextColours(r, h.ink, h.paper);
        printAt(r, h.row, h.column, h.text);
        if (h.keyLength == 0) continue;
        setTextColour(r, 0x007800);
        printAt(r, h.row, h.column, h.text.substr(0, h.keyLength));
    }
    if (texts.size() == mainTexts && !panelHelpShown(s)) drawMainHighlights(s, r);
    setTextColours(r, kInk, kPaper);
    if (panelHelpShown(s)) drawPanelHighlights(s, r);
    setTextColours(r, kInk, kPaper);
}

bool pointerOnHelpText(const AppState& s) {
    if (!s.helpShown) return false;
    for (const HelpText& h : helpTexts(s))
        if (s.pointerRow == h.row && s.pointerCol >= h.column && s.pointerCol < h.column + int32_t(h.text.size()))
            return true;
    return false;
}
