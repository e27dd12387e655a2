# The MIME types of every document type in document-types.json, in file
# order without repeats, for the application's .desktop MimeType line:
#
#   include(${CMAKE_SOURCE_DIR}/resources/DocumentTypes.cmake)
#   vexna_document_mime_types(mime_types)   # a CMake list
#   list(JOIN mime_types ";" line)          # then "MimeType=${line};"
function(vexna_document_mime_types out_var)
    set(json_file ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/document-types.json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json_file})
    file(READ ${json_file} json)
    string(JSON count LENGTH "${json}" documentTypes)
    set(result "")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON n LENGTH "${json}" documentTypes ${i} mimeTypes)
            if(n GREATER 0)
                math(EXPR lastType "${n} - 1")
                foreach(j RANGE ${lastType})
                    string(JSON type GET "${json}" documentTypes ${i} mimeTypes ${j})
                    list(APPEND result ${type})
                endforeach()
            endif()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES result)
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()
