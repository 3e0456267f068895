# Writes the CTest entries of one test program: one entry per suite (or per part of a large suite),
# each running its tests in one process. Starting the program (sanitizers, Qt, string table) costs
# more than most tests take, so one process per test spent most of the test run starting programs.
#
# Run after each build of the program by quorl_add_tests:
#   cmake -D EXE=program -D OUT=file -D PART=tests-per-entry -D ENV=a=b;c=d -D LABELS=x
#         -D OWN=suite;suite.test -P test-suites.cmake
# OWN names the tests that need a process of their own; each keeps an entry by its own name.
# Each entry is named after its suite ("Suite", "Suite#2" for the second part of a large one); a
# failing entry's output ends with GoogleTest's list of the failing tests by name, and when a test
# ends the process (a crash, an abort) its last "[ RUN ]" line names that test.

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${listing}\n${errors}")
endif()

# Bracket-quote a string for the CTest file whatever it holds.
function(quote out text)
  set(eq "")
  while(text MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

set(script "")
set(properties "")
if(ENV)
  quote(env "${ENV}")
  string(APPEND properties " ENVIRONMENT ${env}")
endif()
if(LABELS)
  quote(labels "${LABELS}")
  string(APPEND properties " LABELS ${labels}")
endif()
quote(exe "${EXE}")

# COST, the number of tests, lets a first run (before CTest has timed any entry) start the long
# entries first instead of finding them last.
function(add_entry name filter count)
  quote(qname "${name}")
  quote(qfilter "--gtest_filter=${filter}")
  set(line "add_test(${qname} ${exe} ${qfilter})\n")
  string(APPEND line "set_tests_properties(${qname} PROPERTIES COST ${count}${properties})\n")
  set(script "${script}${line}" PARENT_SCOPE)
endfunction()

# Closes the suite read so far: its tests in parts of at most PART, the tests named in OWN alone.
function(flush_suite)
  if(NOT suite OR NOT suite_tests)
    return()
  endif()
  set(shared "")
  set(alone "")
  foreach(test IN LISTS suite_tests)
    if("${suite}.${test}" IN_LIST OWN OR "${suite}" IN_LIST OWN)
      add_entry("${suite}.${test}" "${suite}.${test}" 1)
      list(APPEND alone "${suite}.${test}")
    else()
      list(APPEND shared "${suite}.${test}")
    endif()
  endforeach()
  list(LENGTH shared count)
  if(count EQUAL 0)
  elseif(count LESS_EQUAL PART)
    set(filter "${suite}.*")
    if(alone)
      string(REPLACE ";" ":" without "${alone}")
      string(APPEND filter "-${without}")
    endif()
    add_entry("${suite}" "${filter}" ${count})
  else()
    set(part 1)
    set(chunk "")
    set(in_chunk 0)
    foreach(name IN LISTS shared)
      list(APPEND chunk "${name}")
      math(EXPR in_chunk "${in_chunk} + 1")
      if(in_chunk EQUAL PART)
        string(REPLACE ";" ":" filter "${chunk}")
        add_entry("${suite}#${part}" "${filter}" ${in_chunk})
        math(EXPR part "${part} + 1")
        set(chunk "")
        set(in_chunk 0)
      endif()
    endforeach()
    if(chunk)
      string(REPLACE ";" ":" filter "${chunk}")
      add_entry("${suite}#${part}" "${filter}" ${in_chunk})
    endif()
  endif()
  set(script "${script}" PARENT_SCOPE)
endfunction()

# The listing: a suite line ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."), then its tests
# indented by two spaces ("  Name" or "  Name/0  # GetParam() = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suite_tests "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    if(suite AND NOT test MATCHES "^DISABLED_")
      list(APPEND suite_tests "${test}")
    endif()
  elseif(line MATCHES "^([^ #]+)\\.( .*)?$")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(suite_tests "")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  endif()
endforeach()
flush_suite()

file(WRITE "${OUT}" "${script}")
