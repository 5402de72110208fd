# The copyright line of LICENSE, the one place it is written: --version
# prints it, and the package's copyright file holds it with the licence.
# ETACS_COPYRIGHT is what follows "Copyright (c)": the years and the holder.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ETACS_COPYRIGHT
  REGEX "^Copyright \\(c\\) [0-9]" LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" ETACS_COPYRIGHT "${ETACS_COPYRIGHT}")
if(NOT ETACS_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
