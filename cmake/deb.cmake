# Puts the package together: cmake -DBUILD=<build tree> -DSOURCE=<source
# tree> -DDEB=<package file> -P deb.cmake. Everything in it comes from the
# two trees, with modes, owners, times and order fixed, so that two builds
# of one commit give the same package byte for byte.

# The time of every member: SOURCE_DATE_EPOCH when set, else the last
# commit's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${SOURCE} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch)
    message(FATAL_ERROR "${SOURCE} is no git checkout: set SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

set(root ${BUILD}/deb/root)
set(usr ${root}/usr)
set(doc ${usr}/share/doc/main)
file(REMOVE_RECURSE ${root})

# The program, stripped, and its manual, as the install rules put them.
# That install writes the build's install_manifest.txt: the one of a prefix
# install, which says what to remove to uninstall it, is put back.
set(manifest ${BUILD}/install_manifest.txt)
set(kept ${BUILD}/deb/install_manifest.txt.kept)
file(REMOVE ${kept})
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${kept})
endif()
set(ENV{DESTDIR} ${root})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
  --strip RESULT_VARIABLE failed OUTPUT_QUIET)
unset(ENV{DESTDIR})
file(REMOVE ${manifest})
if(EXISTS ${kept})
  file(RENAME ${kept} ${manifest})
endif()
if(failed)
  message(FATAL_ERROR "cmake --install into ${root} failed: ${failed}")
endif()

# gzip -9n: no name and no time in the header.
function(gzip_into source target)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
file(MAKE_DIRECTORY ${doc} ${usr}/share/lintian/overrides)
gzip_into(${usr}/share/man/man1/main.1 ${usr}/share/man/man1/main.1.gz)
file(REMOVE ${usr}/share/man/man1/main.1)
gzip_into(${SOURCE}/doc/changelog ${doc}/changelog.gz)
configure_file(${SOURCE}/cmake/lintian-overrides
  ${usr}/share/lintian/overrides/main COPYONLY)

# The copyright file, machine-readable: the holder from LICENSE's copyright
# line, the licence's text from what follows it.
file(STRINGS ${SOURCE}/LICENSE licence)
set(text "")
foreach(line IN LISTS licence)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(holder ${CMAKE_MATCH_1})
  elseif(DEFINED holder AND line STREQUAL "")
    string(APPEND text " .\n")
  elseif(DEFINED holder)
    string(APPEND text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" text "${text}")
file(WRITE ${doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: main

Files: *
Copyright: ${holder}
License: Expat
${text}")

# Installed-Size as dpkg-gencontrol counts it (KiB per file, rounded up;
# one for each directory, not the file system's idea of its size) and
# md5sums, both in the order of the paths.
file(GLOB_RECURSE staged LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
list(SORT staged)
set(kib 0)
set(md5sums "")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY ${root}/${path})
    math(EXPR kib "${kib} + 1")
  else()
    file(SIZE ${root}/${path} size)
    math(EXPR kib "${kib} + (${size} + 1023) / 1024")
    file(MD5 ${root}/${path} md5)
    string(APPEND md5sums "${md5}  ${path}\n")
  endif()
endforeach()
file(READ ${BUILD}/deb/control.in control)
file(MAKE_DIRECTORY ${root}/DEBIAN)
file(WRITE ${root}/DEBIAN/control "${control}")
file(APPEND ${root}/DEBIAN/control "Installed-Size: ${kib}\n")
file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")

# Modes as Debian wants them, whatever the umask.
file(CHMOD_RECURSE ${root} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
  WORLD_READ DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${root} ${usr}/bin/main PERMISSIONS OWNER_READ OWNER_WRITE
  OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

execute_process(COMMAND find ${root} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --threads-max=1
  --build ${root} ${DEB} COMMAND_ERROR_IS_FATAL ANY)
