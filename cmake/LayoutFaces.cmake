# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# The faces with Arial's widths that the window's layout fits, each named once here.
# Each entry is "family|start of its files' names|the Debian packages that install
# it", in the order the window asks for them; a face that no Debian package of these
# releases holds has its family alone.
set(layout_faces
    "Liberation Sans|LiberationSans-|fonts-liberation2 fonts-liberation"
    "Arimo|Arimo-|fonts-croscore"
    "Nimbus Sans|NimbusSans-|fonts-urw-base35"
    # Nimbus Sans's name in older URW releases; Windows's own face, and the Mac's.
    "Nimbus Sans L"
    "Arial"
    "Helvetica")

# SMISTANUMI_LAYOUT_FAMILIES: every family, for the window to ask for, on every platform.
set(SMISTANUMI_LAYOUT_FAMILIES ${layout_faces})
list(TRANSFORM SMISTANUMI_LAYOUT_FAMILIES REPLACE "\\|.*" "")

# Windows has Arial; the packages below are Debian's.
if(WIN32)
    return()
endif()

# SMISTANUMI_LAYOUT_FACES lists each package of this system that installs a face, as
# "package|family|glob of its files". The game's package depends on these and no
# others, and the layout's test runs with each alone. A package that is missing, or
# that only leads to another (Debian 13's fonts-liberation2), holds no face here; the
# folder of its files is the one dpkg says, wherever the release puts it.
# SMISTANUMI_LAYOUT_FONT_ALTERNATIVES joins the packages as a Debian dependency.
set(SMISTANUMI_LAYOUT_FACES)
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
    foreach(face IN LISTS layout_faces)
        string(REPLACE "|" ";" face "${face}")
        list(LENGTH face fields)
        if(fields LESS 3)
            continue()
        endif()
        list(GET face 0 family)
        list(GET face 1 file_start)
        list(GET face 2 packages)
        string(REPLACE " " ";" packages "${packages}")
        foreach(package IN LISTS packages)
            execute_process(COMMAND ${DPKG_QUERY} -L ${package}
                OUTPUT_VARIABLE files RESULT_VARIABLE missing ERROR_QUIET)
            string(REGEX MATCH "[^\n]*/${file_start}[^/\n]*\\.[ot]tf" file "${files}")
            if(NOT missing AND file)
                get_filename_component(folder "${file}" DIRECTORY)
                list(APPEND SMISTANUMI_LAYOUT_FACES "${package}|${family}|${folder}/${file_start}*")
            endif()
        endforeach()
    endforeach()
endif()

set(SMISTANUMI_LAYOUT_FONT_ALTERNATIVES ${SMISTANUMI_LAYOUT_FACES})
list(TRANSFORM SMISTANUMI_LAYOUT_FONT_ALTERNATIVES REPLACE "\\|.*" "")
list(JOIN SMISTANUMI_LAYOUT_FONT_ALTERNATIVES " | " SMISTANUMI_LAYOUT_FONT_ALTERNATIVES)
