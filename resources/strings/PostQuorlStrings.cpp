#include "resources/strings/PostQuorlStrings.h"

namespace resources {
namespace {
// Keep the entries in ascending order of id; add a text beside its neighbours. The details of the
// viewer's two-part messages are printf formats of the program's own, filled with numbers only.
constexpr platform::StringEntry kPostQuorlStrings[] = {
    // Our own: the status prompt and the tooltip of the commands ("prompt\ntooltip").
    {126, "Muestra u oculta la barra de botones de los menús\nBarra de botones"},
    {127, "Barra de botones"},
    // Document template: title, document name, new-file name, filter, extension, type id, type name.
    {128,
     "TK-Quorl PostProceso\n\nTK-Quorl\nArchivos TK-Quorl Post (*.dat)\n.DAT\nQuorl.Documento\nQuorl "
     "Documento"},
    {134, "No se ha elegido un estado de carga o un paso. Se selecciona el primero por defecto."},
    {135, "Versión "},
    {136, " Beta"},
    {137, " Debug (Uso interno, no distribuir)"},
    {138, "Barra de herramientas"},
    {139, "La ruta de acceso que ha introducido no existe o el nombre es incorrecto."},
    {140, "Añadir resultados"},
    {141, "Archivos de resultados\n*.res\nTodos los archivos\n*.*\n"},
    {144, "Leyenda"},
    {145, "Min: "},
    {146, "Max: "},
    {147, "Seleccione el directorio (o carpeta) de ejemplos del programa"},
    {20000, "Faltan campos en línea"},
    {20001, "nº. %ld. Continuando"},
    {20003, "GAUSS POINTS"},
    {20004, "Error de formato en linea"},
    {20005, "Tipo de analisis desconocido"},
    {20006, "en linea %ld. Continuando"},
    {20007, "Tipo de datos desconocido"},
    {20008, "Localización de datos desconocida"},
    {20009, "Reservando memoria"},
    {20010, "%ud puntos de Gauss."},
    {20011, "Error en"},
    {20012, "línea nº. %ld."},
    {20013, "Final de archivo "},
    {20014, "Formato incorrecto"},
    {20015, "Imposible"},
    {20016, "calc %d GaussP."},
    {20017, "Tipo de PG desconocido"},
    {20018, "Error faltan puntos"},
    {20019, "Repetido, paso %d"},
    {20020, "Atrás"},
    {20021, "para resultados temporales."},
    {20022, "Procesando"},
    {20023, "resultados"},
    {20024, ".RES"},
    {20025, "Imposible añadir resultados"},
    {20026, "Abra un archivo primero"},
    {20027, "BEGIN_RESSULTS"},
    {20028, "Error leyendo resultados:"},
    {20029, "Escoja un estado de carga"},
    {20030, "y un paso primero."},
    {20034, "Mat. %d"},
    {20035, "Que material desea visualizar ? ( %d Todos)"},
    {20036, "Introduzca el factor de escala:"},
    {20037, "No hay memoria"},
    {20038, "para la deformada"},
    {20039, "Original"},
    {20040, "Deformada"},
    {20041, "Ocultar deformada"},
    {20042, "Mostrar"},
    {20043, "Ocultar original"},
    {20052, "Nombre del archivo de salida ?"},
    {20053, "Un momento"},
    {20054, "Escribiendo. . ."},
    {20055, "Archivo '%s'"},
    {20056, "creado."},
    {20057, "Un momento,\nescribiendo. . ."},
    {20058, "Archivo '%s' creado."},
    {20059, "Abrir"},
    {20060, "Postproceso"},
    {20061, "Acerca de.."},
    {20062, "Salir"},
    {20063, "Geometría"},
    {20064, "Zoom"},
    {20065, "Escala original"},
    {20066, "Escala anterior"},
    {20067, "Etiquetas"},
    {20068, "Mostrar vectores"},
    {20069, "Isolíneas"},
    {20070, "Isoáreas"},
    {20071, "Estado de carga"},
    {20072, "Postscript"},
    {20073, "Opciones"},
    {20074, "Malla"},
    {20075, "Material"},
    {20076, "Contorno"},
    {20077, "Puntos de Gauss"},
    {20078, "Etiq. Nodos"},
    {20079, "Etiq. elementos"},
    {20080, "Nodos y elementos"},
    {20081, "Sin etiquetas"},
    {20082, "Número de líneas"},
    {20083, "Intervalos fijos"},
    {20084, "Nº de Colores"},
    {20086, "Un color"},
    {20087, "Laser Writer II"},
    {20088, "Phaser II PXi"},
    {20089, "Color-Módulo"},
    {20093, "Ocultar Info."},
    {20094, "BEGIN_GEOMETRY"},
    {20095, "Mostrar Info."},
    {20096, "No hay un modelo cargado"},
    {20098, "Nº de colores: <= %d"},
    {20099, "Nº de líneas: <= %d"},
    {20100, "Anchura de intervalos:"},
    {20101, "Error en información"},
    {20102, "de puntos y elementos."},
    {20103, "Formato"},
    {20104, "no soportado."},
    {20105, "Tipo de elemento"},
    {20106, "desconocido: %d."},
    {20109, "%d puntos."},
    {20110, "elemento[ %d]."},
    {20111, "%d isets."},
    {20112, "%d 'n1' aristas."},
    {20113, "%d 'n2' aristas."},
    {20114, "%d 'el1' aristas."},
    {20115, "%d 'el2' aristas."},
    {20116, "punto nº %d."},
    {20117, "en punto # %d."},
    {20118, "Error en la línea"},
    {20119, "después de %d puntos."},
    {20124, "Archivo: '%s'."},
    {20125, "%d Puntos y %d Elementos"},
    {20126, "%d Nodos por Elemento"},
    {20127, "%d Puntos de Gauss por elemento"},
    {20128, "Analisis en activo: '%s'."},
    {20129, "No hay analisis cargado."},
    {20130, "Paso de carga en activo: '%g'."},
    {20131, "No hay paso de carga en activo"},
    {20132, "Más ..."},
    {20133, "Amplificación:"},
    {20139, "Carge un caso de carga"},
    {20140, "y un paso primero"},
    {20141, "Analisis temporal"},
    {20142, "Analisis de carga"},
    {20143, "An. de frecuencial"},
    // Our own: a step holds at most 16 result sets; the block beyond them is named and dropped.
    {20150, "Demasiados resultados, paso %d"},
    // Our own: the caption of a fatal error of the drawing kit.
    {20151, "Error en la librería gráfica!"},
    // Our own: a file named to the program that cannot be opened.
    {20152, "No se puede abrir el archivo '%s'."},
    // Our own: a number in a mesh or results file beyond the range of the values shown.
    {20160, "Valor fuera de rango"},
    // Our own: a file named that is no regular file (a folder, a named pipe), and two points of the
    // mesh at one place.
    {20161, "No es un archivo normal."},
    {20162, "Puntos coincidentes"},
    {20163, "puntos nº %d y %d."},
    // Our own: a PostScript file the output device could not write.
    {20170, "No se pudo escribir el archivo '%s'."},
    // Our own: the exports of pictures and results (file dialogs, messages, the table's first columns).
    {20171, "El modelo abierto no tiene resultados en los nodos que exportar."},
    {20172, "Nodo,X,Y"},
    {20173, "Exportar imagen"},
    {20174, "Imagen PNG (*.png)\nDibujo SVG (*.svg)\nDocumento PDF (*.pdf)"},
    {20175, "Exportar resultados"},
    {20176, "Resultados para ParaView (*.vtu *.pvd)\nTabla de valores nodales (*.csv)"},
    // Our own: the command line (postquorl --help) and its refusals.
    {20182,
     "Uso: postquorl [ARCHIVO.dat]\n"
     "     postquorl --export ARCHIVO.dat --output SALIDA [opciones]\n"
     "\n"
     "Sin --export abre el archivo de malla y sus resultados en la ventana del programa.\n"
     "Con --export escribe, sin ventana, lo que pide la extensión de SALIDA:\n"
     "  .png .svg .pdf   el dibujo, como lo muestra la pantalla, con la barra de información y la leyenda\n"
     "  .vtu .pvd        los resultados para ParaView (un .pvd y un .vtu por paso si hay varios pasos)\n"
     "  .csv             la tabla de valores nodales (nodo, x, y, temperatura, flujo)\n"
     "\n"
     "Opciones:\n"
     "  --plot TIPO        dibujo: contorno (por defecto), malla, etiquetas, isoareas, isolineas, vectores\n"
     "  --step N           paso de los resultados (1 el primero; por defecto el último)\n"
     "  --view ANCHOxALTO  tamaño del dibujo en píxeles de pantalla (por defecto 900x720)\n"
     "  --size ANCHOxALTO  tamaño de la imagen PNG (por defecto el doble del dibujo)\n"
     "  --white            fondo blanco para imprimir (por defecto los colores de la pantalla)\n"
     "  --project ARCHIVO  archivo de proyecto (.tkq) con el incremento de tiempo de un transitorio\n"
     "                     (por defecto el que está junto al archivo de malla)\n"
     "  --help             muestra este texto\n"
     "\n"
     "Estado de salida: 0 archivo escrito, 1 no se pudo escribir, 2 orden o archivo no válido."},
    {20183, "Tipo de dibujo desconocido: '%s' (malla, contorno, etiquetas, isoareas, isolineas, vectores)."},
    {20184, "Formato de salida desconocido: '%s' (.png, .svg, .pdf, .vtu, .pvd, .csv)."},
    {20185, "Opción no válida o incompleta: '%s'. Vea postquorl --help."},
    {20186, "El modelo no tiene resultados para el dibujo '%s'."},
    // Our own prompts of the view and frame commands.
    {32771, "Elige qué partes de la malla se dibujan\nGeometría"},
    {32772, "Amplía la zona que se marque con dos esquinas\nZoom"},
    {32773, "Vuelve a la escala de toda la malla\nEscala original"},
    {32774, "Vuelve a la escala anterior\nEscala anterior"},
    {32775, "Muestra u oculta las etiquetas de nodos, elementos o puntos de Gauss\nEtiquetas"},
    {32776, "Lee otro archivo de resultados para la malla abierta\nAñadir resultados"},
    {32777, "Cambia el color de fondo del dibujo\nColor"},
    {32778, "Cambia la fuente de las etiquetas\nFuente"},
    {32779, "Dibuja los vectores de un resultado\nVectores"},
    {32780, "Dibuja las isolíneas de un resultado\nIsolíneas"},
    {32781, "Dibuja las isoáreas de un resultado\nIsoáreas"},
    {32782, "Elige el estado de carga y el paso\nEstado de carga"},
    {32783, "Número de colores, de líneas o intervalos fijos\nPreferencias"},
    {32790, "Muestra u oculta la leyenda de valores\nValores numéricos"},
    {32791, "Muestra u oculta la información del modelo\nInformación"},
    {32792, "Muestra u oculta la leyenda de materiales\nMateriales"},
    {32793, "Escribe el dibujo en un archivo PostScript\nPostscript"},
    {32794, "Muestra la deformada de la estructura\nDeformada"},
    {32795, "Muestra la deformada y la estructura original\nDeformada + original"},
    {32796, "Elige qué se imprime alrededor del dibujo\nPreparar página"},
    {32797, "Guarda el dibujo como imagen PNG, SVG o PDF\nExportar imagen"},
    {32798, "Guarda los resultados para ParaView (VTU) o como tabla (CSV)\nExportar resultados"},
    {32801, "Elige la carpeta de trabajo (de ejemplos)\nCarpetas"},
    {57344, "TK-Quorl PostProceso"},
    {57345, "Pulse F1 para ayuda"},
    // Our own prompts of the framework commands.
    {57601, "Abre un archivo de malla y sus resultados\nAbrir"},
    {57606, "Elige la impresora y sus opciones\nConfigurar impresora"},
    {57607, "Imprime el dibujo\nImprimir"},
    {57609, "Muestra la página como se imprimirá\nVista preliminar"},
    {57612, "Envía la malla por correo\nEnviar"},
    {57616, "Abre este archivo"},
    {57617, "Abre este archivo"},
    {57618, "Abre este archivo"},
    {57619, "Abre este archivo"},
    {57664, "Muestra el número de versión del programa\nAcerca de"},
    {57665, "Sale del programa\nSalir"},
    {57666, "Lista de los temas de la ayuda\nÍndice ayuda"},
    {57668, "Instrucciones sobre el uso de la ayuda\nAyuda"},
    {57669, "Ayuda sobre lo que se pulse a continuación\nAyuda"},
    {57670, "Ayuda sobre la tarea en curso\nAyuda"},
    {57671, "Lista de los temas de la ayuda\nÍndice ayuda"},
    {59392, "Muestra u oculta la barra de herramientas\nBarra de herramientas"},
    {59393, "Muestra u oculta la línea de estado\nLínea de estado"},
    {61447, "Entrada errónea para el material seleccionado"},
    {61448, "El material: %d no existe"},
    {61450, "Desea salir  de TK-Quorl PostProceso ?"},
    // The data-exchange refusals of the dialog layer.
    {61712, "Introduzca un número entero."},
    {61713, "Introduzca un número."},
    {61714, "Introduzca un número entero entre %1 y %2."},
    {61716, "No introduzca más de %1 caracteres."},
    // The help service's answer when no help file is installed.
    {61951, "No hay ningún archivo de ayuda instalado."},
};
}  // namespace

std::span<const platform::StringEntry> PostQuorlStringTable() { return kPostQuorlStrings; }

void InstallPostQuorlStrings() { platform::SetStringTable(PostQuorlStringTable()); }

}  // namespace resources
