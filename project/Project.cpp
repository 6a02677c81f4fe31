// The compiled shape-editor project: its objects, scripts and binding tables are added here.
