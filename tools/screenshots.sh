#!/usr/bin/env bash
# Saves pictures of every screen of the game at each of the three screen sizes (the engine test screen with its
# boxes, the front end, the game screen with its menus, the pages between the levels and whatever screens the
# tests of tests/game/screens/onhost draw), plus the test screen and a box on the real game host, and a level played on the
# game screen (start, mid-level, the professor, a line explained, a collapse stage change, a tutorial's mistake,
# the owl's burst, a perfect level's tally with its seal and the professor's remark, a finished picture
# with a sprung trap and a glued gem, the tutorials' pointer arrows over hints of several numbers).
#
#   tools/screenshots.sh <output folder> [build folder]
#
# The pictures come from the screen tests (tests/game/screens/onhost/GameScreensTest.cpp), which draw with the data
# set the build generated; the build folder defaults to ./build and must have built screensonhost_tests. The level
# editor's screens and its settings dialog come from the editor's tests (editor_tests, editordialog_tests),
# when those are built.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <output folder> [build folder]" >&2
    exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(mkdir -p "$1" && cd "$1" && pwd)"
build="$(cd "${2:-$root/build}" && pwd)"
program="$build/tests/game/screens/onhost/screensonhost_tests"
[ -x "$program" ] || { echo "$0: $program is missing; build the target screensonhost_tests first" >&2; exit 1; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" MARROWDALE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    MARROWDALE_SCREENSHOT_DIR="$output" \
    xvfb-run -a "$program" --gtest_filter='GameScreens*'
# One test of a test program with its pictures going to the output folder, on a private X server and with
# a private home; the screen size (MARROWDALE_SCREEN_SIZE) when one is given. Each test runs in a process
# of its own: a game host is made once per process.
picture_test() {
    local program="$1" filter="$2" size="${3:-}"
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" MARROWDALE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        MARROWDALE_SCREENSHOT_DIR="$output" ${size:+MARROWDALE_SCREEN_SIZE="$size"} \
        xvfb-run -a "$program" --gtest_filter="$filter"
}
# The full names (suite.test, or suite/test/parameter) of a program's tests that match the filter.
tests_matching() {
    "$1" --gtest_list_tests --gtest_filter="$2" |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
}
playscreen="$build/tests/game/play/onhost/playscreen_tests"
# The game screen of a level (tests/game/play/onhost), at the smallest and the largest screen size
# (GAME_SCREEN_SIZES="640x480 800x600 ..." to choose):
# - start, mid-level, the professor, the game menu, the tallies, the evening sky and the golden doors of a
#   time-out, the explanations, the collapse, the tutorial, the owl's burst, a perfect level's seal with
#   the professor's remark and the game-over banner on a small and a large board, a 25 x 20 board in
#   English and German, the collapse's rising points, the professor's line highlight, gems turning over,
#   a finished picture with a sprung trap and a glued gem;
# - a sprung trap's time penalty (in English and in German) and a smashed gem in mid-flight;
# - the wall's butterflies, the glows over the gem counter, the solved-look sweep and the professor
#   reading the level's comment;
# - the clock in its warning, the rank screen opened from a tally, the high-score table after an aborted
#   arcade run;
# - a level lost: the glue used up and the temple's "try again" after it, the solution shown after a
#   time-out (and after too many cursed tiles);
# - the tool buttons with the hand, the hammer and the owl chosen, and the temple's carving behind the
#   tally of a solved level.
if [ -x "$playscreen" ]; then
    for size in ${GAME_SCREEN_SIZES:-640x480 1024x768}; do
        for name in $(tests_matching "$playscreen" 'GameScreenOnHost*:CollapseOnHost*:GemFlightOnHost*:LargeBoardHintsOnHost*:CollapsePopUpsOnHost*:BoardEffectsOnHost*:MistakeLooksOnHost*') \
                    TrapAndSmashedGemOnHostTest.ATrapShowsItsTimePenaltyAndRipple \
                    TrapAndSmashedGemOnHostTest.ASmashedGemRisesShattersAndSpendsGlue \
                    LivingScreenOnHostTest.TheAmbientTimerPlaysOneAnimationOfTheWallAtATimeAndComesBackSooner \
                    LivingScreenOnHostTest.GlowsRiseOverTheGemCounterOnlyWhenItHoldsGems \
                    LivingScreenOnHostTest.ASolvedLevelSweepsTheBoardThenTheProfessorReadsTheCommentAndTheWinTunePlays \
                    TimeWarningOnHostTest.TheClockBlinksAndItsTickGrowsLouder \
                    RankFromTallyOnHostTest.TheTallysRankButtonOpensTheRankScreen \
                    AbortedRunOnHostTest.AScoreThatEarnsAPlaceEntersTheTable \
                    LostLevelOnHostTest.ALevelLostToTheGlueLeavesForTheTempleScreenWhichOffersToTryAgain \
                    LostLevelOnHostTest.ATimeOutShowsTheSolutionAndLeavesForTheTempleScreen \
                    LevelLooksOnHostTest.TheChosenToolsButtonWearsItsHighlightedLookWhicheverWayItWasChosen \
                    LevelLooksOnHostTest.TheTemplesCarvingShowsBehindTheTallyOfASolvedLevel; do
            picture_test "$playscreen" "$name" "$size"
        done
    done
    # The growing-board modes: the board before and after it grows, and the pieces that fall away when the
    # board breaks; the end tallies of a collapse arcade run and of a bonus level.
    for name in $(tests_matching "$playscreen" 'GrowingBoardScreen*') \
                ArcadeTalliesOnHostTest.PictureOfTheArcadeTallies ArcadeTalliesOnHostTest.PictureOfTheBonusTallies; do
        picture_test "$playscreen" "$name"
    done
    # Boards of growing size, one level after the other, up to the first one past the change of the hint
    # numbers' font, at 640 x 480 and at 1024 x 768 (s41_hintfont<side>x<side>-<width>; each test chooses
    # its screen size).
    for name in $(tests_matching "$playscreen" 'HintFontChangeOn*'); do
        picture_test "$playscreen" "$name"
    done
    # A growing run left through the game menu or by quitting, and taken up again on its grown board.
    for size in ${GAME_SCREEN_SIZES:-640x480 1024x768}; do
        for name in $(tests_matching "$playscreen" 'GrowingRunSuspendOnHost*'); do
            picture_test "$playscreen" "$name" "$size"
        done
    done
fi
# The tutorials' pointer arrows on every page that draws one, at the smallest and the largest screen
# (tests/game/play/tutorial/onhost): the row of several numbers the page explains beside the plain rows of several numbers.
if [ -x "$build/tests/game/play/tutorial/onhost/tutorscreen_tests" ]; then
    for name in $(tests_matching "$build/tests/game/play/tutorial/onhost/tutorscreen_tests" '*Arrows*'); do
        picture_test "$build/tests/game/play/tutorial/onhost/tutorscreen_tests" "$name"
    done
fi
# The temple map and its statue on the game host (speaking, asleep, the after-failure dialog, the lines that
# celebrate a completed temple).
temple="$build/tests/game/screens/temple/temple_tests"
if [ -x "$temple" ]; then
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" MARROWDALE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        MARROWDALE_SCREENSHOT_DIR="$output" \
        xvfb-run -a "$temple" --gtest_filter='TempleScreen*'
fi
# Every screen of the screen script as the text-fit test walks it, in English and in German, at the three
# screen sizes (textfit-<language>-<screen>-<size>.png); among them the story pages that show the board's
# gems: s160_comic_a, s165_story, s86_endlosmodus, s87_bonuslevel and the end screen s95_endscreen.
textfit="$build/tests/whole/textfit/textfit_tests"
if [ -x "$textfit" ]; then
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" MARROWDALE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        MARROWDALE_SCREENSHOT_DIR="$output" "$textfit" || true
fi
editor="$build/bin/editor-tests/editor_tests"
if [ -x "$editor" ]; then
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" MARROWDALE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        MARROWDALE_SCREENSHOT_DIR="$output" "$editor" --gtest_filter='*EditorScreens*'
fi
dialog="$build/tests/game/editor/dialog/editordialog_tests"
if [ -x "$dialog" ]; then
    env HOME="$home" MARROWDALE_HEADLESS=1 NO_AT_BRIDGE=1 MARROWDALE_SCREENSHOT_DIR="$output" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$dialog" --gtest_filter='*ShowsTheLevel*'
fi
ls "$output"/*.png
