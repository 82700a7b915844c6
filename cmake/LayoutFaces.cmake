# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# The faces with Arial's widths that the window's layout fits, as the Debian packages
# of this system hold them: SMISTANUMI_LAYOUT_FACES lists each package that installs
# one as "package|family|glob of its files". The game's package depends on these and
# no others, and the layout's test runs with each alone. A package that is missing,
# or that only leads to another (Debian 13's fonts-liberation2), holds no face here;
# the folder of its files is the one dpkg says, wherever the release puts it.
# SMISTANUMI_LAYOUT_FONT_ALTERNATIVES joins the packages as a Debian dependency.
set(layout_face_candidates
    "fonts-liberation2|Liberation Sans|LiberationSans-"
    "fonts-liberation|Liberation Sans|LiberationSans-"
    "fonts-croscore|Arimo|Arimo-"
    "fonts-urw-base35|Nimbus Sans|NimbusSans-")

set(SMISTANUMI_LAYOUT_FACES)
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
    foreach(candidate IN LISTS layout_face_candidates)
        string(REPLACE "|" ";" candidate "${candidate}")
        list(GET candidate 0 package)
        list(GET candidate 1 family)
        list(GET candidate 2 file_start)
        execute_process(COMMAND ${DPKG_QUERY} -L ${package}
            OUTPUT_VARIABLE files RESULT_VARIABLE missing ERROR_QUIET)
        string(REGEX MATCH "[^\n]*/${file_start}[^/\n]*\\.[ot]tf" file "${files}")
        if(NOT missing AND file)
            get_filename_component(folder "${file}" DIRECTORY)
            list(APPEND SMISTANUMI_LAYOUT_FACES "${package}|${family}|${folder}/${file_start}*")
        endif()
    endforeach()
endif()

set(SMISTANUMI_LAYOUT_FONT_ALTERNATIVES ${SMISTANUMI_LAYOUT_FACES})
list(TRANSFORM SMISTANUMI_LAYOUT_FONT_ALTERNATIVES REPLACE "\\|.*" "")
list(JOIN SMISTANUMI_LAYOUT_FONT_ALTERNATIVES " | " SMISTANUMI_LAYOUT_FONT_ALTERNATIVES)
