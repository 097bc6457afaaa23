#pragma once
// The names child windows are known by. They are stored (the test history
// keeps the window a test ran in) and passed between windows, so they keep
// the spelling of the program's first files whatever the classes are called.
namespace WindowNames {
inline constexpr char MainMenu[] = "frmMenu";
inline constexpr char WordList[] = "frmWordList";
// A chart window's name is this prefix and its chart's part ("Con", "Vow", ...).
inline constexpr char ChartPrefix[] = "frmDisp";
inline constexpr char ConsonantChart[] = "frmDispCon";
inline constexpr char VowelChart[] = "frmDispVow";
inline constexpr char DiacriticsChart[] = "frmDispDia";
inline constexpr char SuprasegmentalsChart[] = "frmDispSSeg";
inline constexpr char AmericanistConsonants[] = "frmDispAmerCon";
inline constexpr char AmericanistToIpaConsonants[] = "frmDispAmerCon2";
inline constexpr char AmericanistVowels[] = "frmDispAmerVow";
inline constexpr char AmericanistToIpaVowels[] = "frmDispAmerVow2";
inline constexpr char AmericanistToIpaDiacritics[] = "frmDispAmerDia2";
inline constexpr char AmericanistToIpaOtherSymbols[] = "frmDispAmerOther2";
inline constexpr char ArticulatorsDiagram[] = "frmDiagArtrs";
inline constexpr char PlacesOfArticulationDiagram[] = "frmDiagPtArtn";
} // namespace WindowNames
