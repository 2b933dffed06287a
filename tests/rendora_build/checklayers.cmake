# Checks the converter's folders against its libraries (cmake -P):
#
#   cmake -DSOURCE_DIR=<top of the tree> -DLAYERS_FILE=<file> -P checklayers.cmake
#
# LAYERS_FILE has one line per library, "folder target linked-target...", the
# folder relative to SOURCE_DIR. The check fails when the links go round in a
# circle (a static library cycle shows only at link time, if at all), when a
# file includes a header of a folder whose library its own does not link,
# directly or through others, or when it includes a header from outside these
# folders: the converter takes nothing of the editor.
cmake_minimum_required(VERSION 3.19)

file(STRINGS "${LAYERS_FILE}" lines)
set(folders)
set(targets)
foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(POP_FRONT fields folder target)
    list(APPEND folders "${folder}")
    list(APPEND targets "${target}")
    set(target_of_${folder} "${target}")
    # Imported libraries (Qt6::Core, PkgConfig::QPDF) lie below them all.
    list(FILTER fields EXCLUDE REGEX "::")
    set(reach_${target} ${fields})
endforeach()

# Everything a library links, directly or through others: the links of the
# links, until nothing is added.
set(changed TRUE)
while(changed)
    set(changed FALSE)
    foreach(target IN LISTS targets)
        set(before ${reach_${target}})
        foreach(linked IN LISTS before)
            list(APPEND reach_${target} ${reach_${linked}})
        endforeach()
        list(REMOVE_DUPLICATES reach_${target})
        list(LENGTH before countBefore)
        list(LENGTH reach_${target} countAfter)
        if(NOT countBefore EQUAL countAfter)
            set(changed TRUE)
        endif()
    endforeach()
endwhile()

set(problems)
foreach(target IN LISTS targets)
    if(target IN_LIST reach_${target})
        list(JOIN reach_${target} ", " through)
        list(APPEND problems "${target} links itself through ${through}")
    endif()
endforeach()

# The folder a path lies in: the longest of the folders that holds it.
function(folder_of path result)
    set(found "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${found}" foundLength)
        if(path MATCHES "^${folder}/" AND length GREATER foundLength)
            set(found "${folder}")
        endif()
    endforeach()
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(sources)
foreach(folder IN LISTS folders)
    file(GLOB found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
endforeach()
list(LENGTH sources sourceCount)
if(sourceCount EQUAL 0)
    message(FATAL_ERROR "no sources found under ${SOURCE_DIR} for ${folders}")
endif()

foreach(source IN LISTS sources)
    folder_of("${source}" own)
    set(ownTarget "${target_of_${own}}")
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${include}")
        folder_of("${header}" included)
        if(included STREQUAL "")
            list(APPEND problems "${source} includes ${header}, from outside these folders")
        elseif(NOT included STREQUAL own AND NOT target_of_${included} IN_LIST reach_${ownTarget})
            list(APPEND problems "${source} includes ${header}, but ${ownTarget} does not link ${target_of_${included}}")
        endif()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The converter's layers are broken:\n  ${text}")
endif()
list(JOIN folders ", " folderList)
message(STATUS "${sourceCount} files of ${folderList}: every include goes down the links, and the links go one way")
