# Writes the app's desktop entry at install time, with Exec naming the
# installed program by its absolute path, quoted as desktop entries require
# (so a prefix with spaces, quotes or non-ASCII letters still runs).
# KELMO_DESKTOP_TEMPLATE, KELMO_DESKTOP_BINDIR and KELMO_DESKTOP_WORK (the
# build folder it is written in first) are set by the install code before
# this script.
set(program "${CMAKE_INSTALL_PREFIX}/${KELMO_DESKTOP_BINDIR}/kelmo")
foreach(code RANGE 1 31)
  string(ASCII ${code} control)
  string(FIND "${program}" "${control}" at)
  if(at GREATER -1)
    message(FATAL_ERROR "the install prefix holds a control character, which a desktop entry's Exec line cannot hold")
  endif()
endforeach()
# Inside double quotes: backslash, double quote, backquote and dollar are
# escaped with a backslash; then the value's own escaping doubles every
# backslash, and a percent sign is doubled as field codes require.
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(KELMO_DESKTOP_EXEC "\"${quoted}\"")
# TryExec is a plain string value: only its backslashes are escaped.
string(REPLACE "\\" "\\\\" KELMO_DESKTOP_TRYEXEC "${program}")
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
configure_file("${KELMO_DESKTOP_TEMPLATE}" "${KELMO_DESKTOP_WORK}/org.kelmo.office.desktop" @ONLY)
file(INSTALL "${KELMO_DESKTOP_WORK}/org.kelmo.office.desktop" DESTINATION "${destination}")
