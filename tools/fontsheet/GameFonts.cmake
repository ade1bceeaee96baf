# The free fonts the data set is rendered from, found in the Debian font folders. Each is cached as
# MARROWDALE_FONT_<ROLE>; configuration stops with the package to install when one is missing.
include_guard(GLOBAL)

function(marrowdale_find_font role file package)
    find_file(MARROWDALE_FONT_${role} NAMES "${file}"
        PATHS /usr/share/fonts /usr/local/share/fonts
        PATH_SUFFIXES truetype/averia-gwf truetype/dejavu truetype
        NO_DEFAULT_PATH)
    if(NOT MARROWDALE_FONT_${role})
        message(FATAL_ERROR "Font file ${file} not found under /usr/share/fonts: install the Debian package "
                            "${package} (listed in tools/debian-packages.txt) and configure again.")
    endif()
endfunction()

marrowdale_find_font(TITLE AveriaSerifGWF-Bold.ttf fonts-averia-serif-gwf)
marrowdale_find_font(TEXT DejaVuSans.ttf fonts-dejavu-core)
marrowdale_find_font(TEXT_BOLD DejaVuSans-Bold.ttf fonts-dejavu-core)

# The narrow face of the numbers beside the smallest board cells, where two digits must share a
# column's width; without it the bold text face serves (wider numbers, touching on 32 x 32 boards).
find_file(MARROWDALE_FONT_NUMBERS NAMES DejaVuSansCondensed-Bold.ttf
    PATHS /usr/share/fonts /usr/local/share/fonts
    PATH_SUFFIXES truetype/dejavu truetype
    NO_DEFAULT_PATH)
if(NOT MARROWDALE_FONT_NUMBERS)
    message(STATUS "DejaVuSansCondensed-Bold.ttf (fonts-dejavu-extra) not found: the small hint numbers use "
                   "${MARROWDALE_FONT_TEXT_BOLD}")
    set(MARROWDALE_FONT_NUMBERS "${MARROWDALE_FONT_TEXT_BOLD}" CACHE FILEPATH "" FORCE)
endif()
