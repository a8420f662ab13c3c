# Writes the standard key and pad assignments (the DEFAULT entries of the
# configuration pages) into the working folder's Option/ for a first start,
# so that a keyboard works at once. A file the player already has is kept.
# Usage: cmake -DOPTION_DIR=<dir> -P default_options.cmake
set(defaults
  "conf0.dat=4" "conf1.dat=5" "conf2.dat=6" "conf3.dat=8"
  "confKey0.dat=30" "confKey1.dat=32" "confKey2.dat=17" "confKey3.dat=31"
  "confKey4.dat=44" "confKey5.dat=45" "confKey6.dat=46" "confKey7.dat=47" "confKey8.dat=19")
file(MAKE_DIRECTORY "${OPTION_DIR}")
foreach(entry ${defaults})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  if(NOT EXISTS "${OPTION_DIR}/${name}")
    file(WRITE "${OPTION_DIR}/${name}" "${value}\r\n")
  endif()
endforeach()
