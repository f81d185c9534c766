# Run by CPack after it has staged the files and before it packs them: gives
# every staged file and folder the time SOURCE_DATE_EPOCH names, so that the
# archive does not hold the time of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
execute_process(
    COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not set the time of the staged files")
endif()
